#pragma once

#include <cstdint>

namespace zorvik {

// What ended a run, as the player is told it: a death by damage is split by what
// dealt it. `None` while the character lives, and after a run ended by the menu.
enum class DeathCause : std::int32_t { None = 0, Bullet, Trap, Hazard, Fall, OutOfView };

inline constexpr int kDeathCauseCount = 6;

const char* DeathCauseName(DeathCause cause);

}  // namespace zorvik
