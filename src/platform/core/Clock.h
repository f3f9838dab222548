#pragma once
// Clock: the wall clock the game reads the date and time through. Every reading of
// "now" (DateTime::Now, DateTime::UtcNow, the save time stamps, the reward timers,
// the daily ad reset) comes from here, so a test or a replay can put the game at
// any moment and move it on.
//
// By default it is the system clock. Set() pins it to a moment: frozen, it stands
// there until moved; running, it moves on by the unscaled time of each frame the
// main loop runs (Engine::Frame calls Tick), so a replay that feeds the recorded
// frame times and starts from the recorded moment reads the same times again.
// Recording a run: store UtcNow() at its start; replaying: Set(that, Running).

#include "platform/core/DateTime.h"

namespace zorvik {

enum class ClockMode : std::uint8_t { Frozen, Running };

class Clock {
public:
    static DateTime UtcNow();
    static DateTime Now() { return UtcNow().ToLocalTime(); }

    // Pins the clock to `moment` (any kind; the instant is what counts).
    static void Set(DateTime moment, ClockMode mode = ClockMode::Frozen);
    // Moves a pinned clock by `seconds`, backwards too; a system clock ignores it.
    static void Advance(double seconds);
    static void AdvanceTicks(std::int64_t ticks);
    // Back to the system clock.
    static void UseSystemClock();
    static bool IsPinned() { return pinned_; }

    // Main loop only: one frame of `unscaledSeconds` passed.
    static void Tick(double unscaledSeconds);

private:
    static inline bool pinned_ = false;
    static inline ClockMode mode_ = ClockMode::Frozen;
    static inline std::int64_t utcTicks_ = 0;
};

}  // namespace zorvik
