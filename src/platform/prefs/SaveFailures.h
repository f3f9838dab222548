#pragma once
// The player's data that could not be written (a full disk, a folder that turned
// read-only): every store of the player's progress reports here, so the game can
// tell the player that progress was not saved instead of leaving it to the log.
// A report names what was not saved ("stored preferences", "cloud saved game",
// ...). Writers on other threads hand their failure to the main thread.

#include "platform/core/CountedReports.h"

namespace zorvik {

class SaveFailures : public CountedReports<SaveFailures> {};

}  // namespace zorvik
