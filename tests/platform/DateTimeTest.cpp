/*
 * Checks DateTime's ticks, 64-bit binary form, calendar parts and Unix seconds against fixed
 * numbers. Local conversions depend on the process's time zone, so the tests that make them hold a
 * ZoneGuard, which sets TZ and restores the earlier state when its scope ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/core/DateTime.h"

using namespace zorvik;

namespace {

// Sets the process's time zone for one test (POSIX TZ text, no tz database needed).
class ZoneGuard {
public:
    explicit ZoneGuard(const char* tz) {
        // The text is copied because setenv may invalidate the pointer from getenv. The flag tells
        // an unset TZ from an empty one, so the destructor knows whether to restore or unset it.
        if (const char* old = std::getenv("TZ")) saved_ = old, had_ = true;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ZoneGuard() {
        if (had_) setenv("TZ", saved_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::string saved_;
    bool had_ = false;
};

// Both binary forms carry the UTC ticks and mark the kind in the top bits: utcBinary is ticks +
// 2^62, localBinary is ticks - 2^63. For the first row, 639336240000000000 + 4611686018427387904 =
// 5251022258427387904.
struct Vector {
    int y, mo, d, h;
    std::int64_t ticks, utcBinary, localBinary;
};

// Known answers computed outside the project.
const Vector kVectors[] = {
    {2026, 12, 23, 12, 639336240000000000LL, 5251022258427387904LL, -8584035796854775807LL - 1},
    {2000, 1, 1, 0, 630822816000000000LL, 5242508834427387904LL, -8592549220854775807LL - 1},
    {1970, 1, 1, 8, 621356256000000000LL, 5233042274427387904LL, -8602015780854775807LL - 1},
};

TEST(DateTime, BinaryFormMatchesKnownAnswers) {
    ZoneGuard zone("KST-9");
    for (const Vector& v : kVectors) {
        DateTime utc = DateTime::FromCivil(v.y, v.mo, v.d, v.h, 0, 0, DateTimeKind::Utc);
        EXPECT_EQ(utc.ticks(), v.ticks);
        EXPECT_EQ(utc.ToBinary(), v.utcBinary);
        // In KST-9 noon UTC reads as 21:00, yet the expected value still holds the noon UTC ticks.
        EXPECT_EQ(utc.ToLocalTime().ToBinary(), v.localBinary);
        EXPECT_EQ(DateTime(v.ticks, DateTimeKind::Unspecified).ToBinary(), v.ticks);
    }
}

TEST(DateTime, LocalBinaryReadsBackInTheCurrentZone) {
    DateTime utc = DateTime::FromCivil(2026, 12, 23, 12, 0, 0, DateTimeKind::Utc);
    std::int64_t binary;
    {
        ZoneGuard zone("KST-9");
        binary = utc.ToLocalTime().ToBinary();
    }
    ZoneGuard zone("EST5");
    DateTime back = DateTime::FromBinary(binary);
    EXPECT_EQ(back.kind(), DateTimeKind::Local);
    EXPECT_EQ(back.hour(), 7);  // the same instant, seen from five hours west of UTC
    EXPECT_EQ(back.ToUniversalTime().ticks(), utc.ticks());
}

TEST(DateTime, CalendarPartsAndUnixSeconds) {
    DateTime t = DateTime::FromCivil(2024, 2, 29, 23, 59, 58, DateTimeKind::Utc);
    EXPECT_EQ(t.year(), 2024);
    EXPECT_EQ(t.month(), 2);
    EXPECT_EQ(t.day(), 29);
    EXPECT_EQ(t.hour(), 23);
    EXPECT_EQ(t.minute(), 59);
    EXPECT_EQ(t.second(), 58);
    EXPECT_DOUBLE_EQ(DateTime::FromCivil(1970, 1, 1, 8, 0, 0, DateTimeKind::Utc).ToUnixSeconds(), 28800.0);
    EXPECT_EQ(DateTime::FromUnixSeconds(28800.0).ticks(), 621356256000000000LL);
}

}  // namespace
