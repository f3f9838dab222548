#pragma once
// DateTime: a moment as 100-nanosecond ticks counted from 0001-01-01 00:00:00,
// with a kind saying whether the ticks are UTC, the device's local time, or
// unspecified. ToBinary/FromBinary give the 64-bit binary form used in stored
// preferences: the low 62 bits hold the ticks (of the UTC instant for local
// values), the top two bits the kind.

#include <compare>
#include <cstdint>

namespace zorvik {

enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
public:
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerDay = 86'400LL * kTicksPerSecond;
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000LL;  // 1970-01-01
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999LL;      // 9999-12-31 end

    constexpr DateTime() = default;
    constexpr DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {}
    // A calendar date and time; out-of-range fields are not checked.
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime FromUnixSeconds(double seconds);  // UTC

    // Read through Clock, which tests and replays can pin.
    static DateTime UtcNow();
    static DateTime Now();  // local

    std::int64_t ticks() const { return ticks_; }
    DateTimeKind kind() const { return kind_; }
    // Seconds since 1970-01-01 00:00:00 UTC of this instant (local values are converted).
    double ToUnixSeconds() const;

    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddTicks(std::int64_t ticks) const { return DateTime(ticks_ + ticks, kind_); }

    std::int64_t ToBinary() const;
    static DateTime FromBinary(std::int64_t binary);

    // Comparison by ticks alone, like the platforms this form comes from.
    friend constexpr bool operator==(DateTime a, DateTime b) { return a.ticks_ == b.ticks_; }
    friend constexpr std::strong_ordering operator<=>(DateTime a, DateTime b) { return a.ticks_ <=> b.ticks_; }

    // Calendar parts of the ticks as they stand.
    int year() const;
    int month() const;
    int day() const;
    int hour() const { return static_cast<int>(TicksOfDay() / (3600 * kTicksPerSecond)); }
    int minute() const { return static_cast<int>(TicksOfDay() / (60 * kTicksPerSecond) % 60); }
    int second() const { return static_cast<int>(TicksOfDay() / kTicksPerSecond % 60); }

private:
    std::int64_t TicksOfDay() const { return ((ticks_ % kTicksPerDay) + kTicksPerDay) % kTicksPerDay; }
    // The device's UTC offset, in ticks, at the UTC instant given in ticks.
    static std::int64_t LocalOffsetAtUtc(std::int64_t utcTicks);

    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace zorvik
