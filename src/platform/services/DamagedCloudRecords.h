#pragma once
// Cloud saved games that were damaged and set aside: every backend that moves a
// damaged record out of the way (the cloud folder, or a copy of the server's
// record kept beside it) reports here, so the game can tell the player instead
// of leaving it to the log. Main thread only; the background workers hand their
// reports to the main thread.

#include <cstdint>
#include <string>

#include "platform/core/Event.h"

namespace zorvik {

class DamagedCloudRecords {
public:
    // Raised with the file the damaged record was kept as.
    static inline Event<const std::string&> OnSetAside;

    static void Report(const std::string& keptAs) {
        ++count_;
        OnSetAside.Invoke(keptAs);
    }
    // Records set aside so far in this process.
    static std::uint64_t count() { return count_; }

private:
    static inline std::uint64_t count_ = 0;
};

}  // namespace zorvik
