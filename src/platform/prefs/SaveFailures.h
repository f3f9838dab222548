#pragma once
// The player's data that could not be written (a full disk, a folder that turned
// read-only): every store of the player's progress reports here, so the game can
// tell the player that progress was not saved instead of leaving it to the log.
// Main thread only; writers on other threads hand their failure to the main thread.

#include <cstdint>
#include <string>

#include "platform/core/Event.h"

namespace zorvik {

class SaveFailures {
public:
    // Raised with what was not saved ("stored preferences", "cloud saved game", ...).
    static inline Event<const std::string&> OnFailed;

    static void Report(const std::string& what) {
        ++count_;
        OnFailed.Invoke(what);
    }
    // Failures so far in this process.
    static std::uint64_t count() { return count_; }

private:
    static inline std::uint64_t count_ = 0;
};

}  // namespace zorvik
