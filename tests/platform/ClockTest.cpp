/*
 * Pins the process-wide Clock to a fixed UTC moment and checks what DateTime reads from it and
 * whether Advance and engine frames move it. The pin is static state, so the fixture goes back to
 * the system clock after each test.
 */
#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/runtime/Engine.h"

using namespace zorvik;

namespace {

class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { Clock::UseSystemClock(); }
    const DateTime moment = DateTime::FromCivil(2026, 12, 23, 12, 0, 0, DateTimeKind::Utc);
};

TEST_F(ClockTest, APinnedClockIsWhatDateTimeReads) {
    Clock::Set(moment);
    EXPECT_EQ(DateTime::UtcNow().ticks(), moment.ticks());
    EXPECT_EQ(DateTime::Now().ToUniversalTime().ticks(), moment.ticks());
    Clock::Advance(-90);
    EXPECT_EQ(DateTime::UtcNow().ticks(), moment.AddSeconds(-90).ticks());
    Clock::Set(moment.ToLocalTime());  // a local moment pins the same instant
    EXPECT_EQ(DateTime::UtcNow().ticks(), moment.ticks());
}

TEST_F(ClockTest, FrozenStandsStillRunningMovesWithTheFrames) {
    Engine engine;
    Clock::Set(moment, ClockMode::Frozen);
    engine.RunFrames(30, 0.1f);
    EXPECT_EQ(Clock::UtcNow().ticks(), moment.ticks());
    Clock::Set(moment, ClockMode::Running);
    engine.RunFrames(30, 0.1f);
    // 30 frames of 0.1 s make 3 s. The comparison is in ticks, so rounding in the float step must
    // not add up to even one.
    EXPECT_EQ(Clock::UtcNow().ticks(), moment.AddSeconds(3).ticks());
}

TEST_F(ClockTest, TheSystemClockIsTheDefaultAndIgnoresAdvance) {
    Clock::UseSystemClock();
    EXPECT_FALSE(Clock::IsPinned());
    Clock::Advance(-1e9);
    EXPECT_GT(DateTime::UtcNow().year(), 2020);
}

}  // namespace
