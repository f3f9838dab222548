#pragma once
// The local player's identity, "profile.txt": one line "<id> <name>". Made on
// first use and written atomically; a file that is empty, damaged or too large
// is set aside as "<file>.corrupt-<time>" with a logged error before a new
// identity replaces it, so an identity is never lost unseen.

#include <optional>
#include <string>
#include <string_view>

#include "platform/services/GameServices.h"

namespace zorvik {

// The profile in `text`, or nullopt when it is not one (an empty name reads "Player").
std::optional<SignedInPlayer> ParseLocalProfile(std::string_view text);

// Reads the profile at `path`, making (and storing) a new one when there is none
// or the file is damaged. Any thread; log lines are delivered on the main thread.
SignedInPlayer LoadOrMakeLocalProfile(const std::string& path);

}  // namespace zorvik
