/*
 * Turns ticks into calendar dates, Unix seconds, the stored 64-bit form and local time, and back.
 * Calendar work goes through a whole day number counted from 0001-01-01, which DaysFromCivil and
 * CivilFromDays convert in opposite directions. Zone work rests on LocalOffsetAtUtc, which asks
 * the system's zone rules for the offset at one UTC instant. Unspecified ticks are treated as UTC
 * wherever an instant is needed.
 */
#include "platform/core/DateTime.h"

#include "platform/core/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace zorvik {
namespace {

// Room enough for the ticks: kMaxTicks, about 3.16e18, lies below 2^62, about 4.61e18, so dates up
// to 9999 leave the kind bits clear.
constexpr std::uint64_t kTicksMask = (1ULL << 62) - 1;
constexpr int kKindShift = 62;

// Days from 0001-01-01 for a proleptic Gregorian date (Hinnant's algorithm, shifted).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years start in March here, so the leap day comes last and one formula fits the month
    // lengths; 1970-01-01 falls in year 1969 with doy 306.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const std::int64_t unixDays = era * 146097 + static_cast<std::int64_t>(doe) - 719468;
    return unixDays + DateTime::kUnixEpochTicks / DateTime::kTicksPerDay;
}

void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
    std::int64_t z = days - DateTime::kUnixEpochTicks / DateTime::kTicksPerDay + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. The last term matters on the era's final
    // day: doe 146096 gives 399, and would spill to 400 without it.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts from March, so 10 and 11 are January and February, which belong to the next
    // calendar year.
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) {
    std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    std::int64_t secs = hour * 3600LL + minute * 60LL + second;
    return DateTime(days * kTicksPerDay + secs * kTicksPerSecond, kind);
}

DateTime DateTime::FromUnixSeconds(double seconds) {
    return DateTime(kUnixEpochTicks + static_cast<std::int64_t>(std::llround(seconds * kTicksPerSecond)),
                    DateTimeKind::Utc);
}

DateTime DateTime::UtcNow() { return Clock::UtcNow(); }

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

// A failed lookup gives 0, so local time then reads the same as UTC.
std::int64_t DateTime::LocalOffsetAtUtc(std::int64_t utcTicks) {
    std::time_t t = static_cast<std::time_t>((utcTicks - kUnixEpochTicks) / kTicksPerSecond);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<std::int64_t>(local.tm_gmtoff) * kTicksPerSecond;
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ != DateTimeKind::Local) return DateTime(ticks_, DateTimeKind::Utc);
    // The offset at the local reading: guess with the offset at the same reading taken
    // as UTC, then correct once, which settles everywhere but inside a clock change.
    std::int64_t guess = ticks_ - LocalOffsetAtUtc(ticks_);
    // Near a clock change the second lookup matters: where UTC+1 becomes UTC+2 at 01:00 UTC, local
    // 01:30 first guesses 23:30 the day before, then settles on 00:30.
    std::int64_t utc = ticks_ - LocalOffsetAtUtc(guess);
    return DateTime(utc, DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    return DateTime(ticks_ + LocalOffsetAtUtc(ticks_), DateTimeKind::Local);
}

DateTime DateTime::AddSeconds(double seconds) const {
    return DateTime(ticks_ + static_cast<std::int64_t>(std::llround(seconds * kTicksPerSecond)), kind_);
}

double DateTime::ToUnixSeconds() const {
    std::int64_t utc = kind_ == DateTimeKind::Local ? ToUniversalTime().ticks_ : ticks_;
    return static_cast<double>(utc - kUnixEpochTicks) / static_cast<double>(kTicksPerSecond);
}

std::int64_t DateTime::ToBinary() const {
    std::uint64_t ticks = static_cast<std::uint64_t>(kind_ == DateTimeKind::Local ? ToUniversalTime().ticks_ : ticks_);
    return static_cast<std::int64_t>((ticks & kTicksMask) |
                                     (static_cast<std::uint64_t>(kind_) << kKindShift));
}

DateTime DateTime::FromBinary(std::int64_t binary) {
    const auto bits = static_cast<std::uint64_t>(binary);
    const auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
    switch (bits >> kKindShift) {
        case 1: return DateTime(ticks, DateTimeKind::Utc);
        // The stored ticks are UTC, so a local value comes back as the same instant read in the
        // device's present zone, perhaps at another hour than when saved.
        case 2: return DateTime(ticks, DateTimeKind::Utc).ToLocalTime();
        default: return DateTime(ticks, DateTimeKind::Unspecified);  // kind 3 is not used; read as unspecified
    }
}

int DateTime::year() const {
    int y, m, d;
    CivilFromDays(ticks_ / kTicksPerDay, y, m, d);
    return y;
}
int DateTime::month() const {
    int y, m, d;
    CivilFromDays(ticks_ / kTicksPerDay, y, m, d);
    return m;
}
int DateTime::day() const {
    int y, m, d;
    CivilFromDays(ticks_ / kTicksPerDay, y, m, d);
    return d;
}

}  // namespace zorvik
