#pragma once
// The rule both timed rewards share against a device clock that was set back.
//
// A stored next-reward time more than one interval ahead of now can only come
// from a clock set back after it was stored. Waiting for it would lock the reward
// for as long as the clock was moved back, so the wait is pulled in to one
// interval from now; the original time is held beside it. While the clock stays
// back, the pulled-in time counts. Once the clock is put right again (now is
// within one interval before the held time), the held time counts again, so going
// back and forth never pays before the player waited. Taking the reward forgets
// the held time. A clock moved forward pays early; no device clock can tell that.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/DateTime.h"

namespace zorvik {

struct RewardSchedule {
    DateTime next;                // the stored next reward time
    std::optional<DateTime> held;  // the time held while a set-back clock is allowed for

    // Applies the rule at `now`: returns whether `next` or `held` changed (and
    // must be stored), and puts the seconds until the reward (<= 0 once due) in `secondsUntil`.
    bool Check(DateTime now, double intervalSeconds, double& secondsUntil);

    // Seconds from `now` to `due` (negative once due).
    static double SecondsUntil(DateTime due, DateTime now);
    // The binary date-time form as decimal text, and back (false, `out` untouched,
    // for text that is not a decimal 64-bit number).
    static std::string ToText(DateTime time) { return std::to_string(time.ToBinary()); }
    [[nodiscard]] static bool FromText(std::string_view text, DateTime& out);
};

}  // namespace zorvik
