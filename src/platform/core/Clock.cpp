/*
 * Gives the time in UTC, either from the system clock or from a pinned moment. Set pins it; from
 * then on it moves by Advance or AdvanceTicks, and by Tick only in Running mode.
 */
#include "platform/core/Clock.h"

#include <chrono>
#include <cmath>

namespace zorvik {

DateTime Clock::UtcNow() {
    if (pinned_) return DateTime(utcTicks_, DateTimeKind::Utc);
    auto since = std::chrono::system_clock::now().time_since_epoch();
    // Ticks are 100 ns each, counted here from the Unix epoch.
    auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(since);
    return DateTime(DateTime::kUnixEpochTicks + ticks.count(), DateTimeKind::Utc);
}

void Clock::Set(DateTime moment, ClockMode mode) {
    utcTicks_ = moment.ToUniversalTime().ticks();
    mode_ = mode;
    pinned_ = true;
}

void Clock::Advance(double seconds) {
    if (!pinned_) return;
    // Rounded to the nearest tick: 0.016 s adds 160,000.
    utcTicks_ += static_cast<std::int64_t>(std::llround(seconds * DateTime::kTicksPerSecond));
}

void Clock::UseSystemClock() {
    pinned_ = false;
    mode_ = ClockMode::Frozen;
}

void Clock::AdvanceTicks(std::int64_t ticks) {
    if (pinned_) utcTicks_ += ticks;
}

void Clock::Tick(double unscaledSeconds) {
    if (pinned_ && mode_ == ClockMode::Running) Advance(unscaledSeconds);
}

}  // namespace zorvik
