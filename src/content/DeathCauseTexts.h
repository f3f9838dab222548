#pragma once
// What the screens call each way a run ends: a few words, so that each fits one
// line at 360x640, over the field as the run ends and on the game-over menu.

#include <array>
#include <string>

#include "player/DeathCause.h"

namespace zorvik {

// By DeathCause; empty for None.
std::array<std::string, kDeathCauseCount> DeathCauseTexts();

}  // namespace zorvik
