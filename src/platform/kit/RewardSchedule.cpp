/*
 * Works out how long a timed reward must still wait. Check changes the times in memory and reports
 * it, leaving the storing to its caller.
 */
#include "platform/kit/RewardSchedule.h"

#include <charconv>

namespace zorvik {

double RewardSchedule::SecondsUntil(DateTime due, DateTime now) { return due.ToUnixSeconds() - now.ToUnixSeconds(); }

bool RewardSchedule::Check(DateTime now, double intervalSeconds, double& secondsUntil) {
    bool changed = false;
    // With a 24 h interval and next 30 h ahead, held keeps that time and the wait becomes 24 h. If
    // the clock then jumps 10 h forward, held is 20 h away and counts instead of the 14 h left on
    // next.
    if (SecondsUntil(next, now) > intervalSeconds) {
        // A second set-back must not replace the original time with a pulled-in one.
        if (!held) held = next;
        next = now.AddSeconds(intervalSeconds);
        changed = true;
    }
    secondsUntil = SecondsUntil(next, now);
    if (held) {
        const double untilHeld = SecondsUntil(*held, now);
        if (untilHeld <= 0) {
            // The original wait is over as well: the held time has done its job.
            if (untilHeld < secondsUntil) next = *held;
            held.reset();
            changed = true;
            secondsUntil = SecondsUntil(next, now);
        } else if (untilHeld <= intervalSeconds) {
            secondsUntil = untilHeld;  // the clock is right again
        }
    }
    return changed;
}

bool RewardSchedule::FromText(std::string_view text, DateTime& out) {
    std::int64_t binary = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, binary);
    if (ec != std::errc() || ptr != end || text.empty()) return false;
    out = DateTime::FromBinary(binary);
    return true;
}

}  // namespace zorvik
