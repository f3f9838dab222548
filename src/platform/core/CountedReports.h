#pragma once
// CountedReports: the channel of one kind of trouble that the player must hear of,
// not only the log. Whoever meets it calls Report, which counts it and raises
// OnReported, so the screen that tells the player listens in one place. Each kind
// is a class of its own deriving from CountedReports<itself>, which gives it its
// own event and count. Main thread only: a worker hands its report to the main
// thread first.

#include <cstdint>
#include <string>

#include "platform/core/Event.h"

namespace zorvik {

template <class Kind>
class CountedReports {
public:
    // Raised with what the report names; each kind says what that is.
    static inline Event<const std::string&> OnReported;

    static void Report(const std::string& what) {
        ++count_;
        OnReported.Invoke(what);
    }
    // Reports of this kind so far in this process.
    static std::uint64_t count() { return count_; }

private:
    static inline std::uint64_t count_ = 0;
};

}  // namespace zorvik
