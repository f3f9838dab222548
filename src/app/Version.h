#pragma once

namespace zorvik {
// The game's version, "major.minor.patch".
const char* GameVersion();
}  // namespace zorvik
