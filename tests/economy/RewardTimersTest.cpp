/*
 * Checks the two reward timers, six hours for the game reward and a day for the daily one, against
 * a clock that moves only when a test moves it. Resetting a timer stores the next due time in the
 * prefs as text, and CanRewardNow and TimeUntilReward compare that time with the clock. Both
 * timers keep the time they have read, so a value replaced in storage counts only after Restore().
 * The fixture creates both on top of the economy world, whose store mirrors prefs for the cloud.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "economy/EconomyFixture.h"
#include "platform/kit/DailyRewardTimer.h"
#include "progression/GameRewardController.h"

using namespace zorvik;
using zorvik::test::StartMoment;

namespace {

class RewardTimers : public test::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        game = &GameObject::Create("GameRewardController").AddComponent<GameRewardController>();
        daily = &GameObject::Create("DailyRewardTimer").AddComponent<DailyRewardTimer>();
    }
    GameRewardController* game = nullptr;
    DailyRewardTimer* daily = nullptr;
};

TEST_F(RewardTimers, NothingStoredMeansTheRewardCanBeTakenAtOnce) {
    EXPECT_TRUE(game->CanRewardNow());
    EXPECT_TRUE(daily->CanRewardNow());
    // Asking does not write a due time; the key appears only once the timer is reset.
    EXPECT_FALSE(PlayerPrefs::HasKey(GameRewardController::NextGameRewardTimePPK));
}

TEST_F(RewardTimers, GameRewardWaitsSixHoursStoredInTheBinaryLocalForm) {
    game->ResetNextRewardTime();
    const std::string text = PlayerPrefs::GetString(GameRewardController::NextGameRewardTimePPK);
    // Local kind: the top bit is set, so the decimal text is negative.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text[0], '-');
    // Compared in UTC, so the test gives the same result in whatever time zone it runs.
    EXPECT_EQ(DateTime::FromBinary(std::stoll(text)).ToUniversalTime().ticks(),
              StartMoment().AddSeconds(6 * 3600).ticks());
    EXPECT_FALSE(game->CanRewardNow());
    EXPECT_NEAR(game->TimeUntilReward(), 6 * 3600.0, 1e-6);
    // The limit is inclusive: after 21599 s the reward is still closed, at 21600 s it opens.
    Clock::Advance(6 * 3600 - 1);
    EXPECT_FALSE(game->CanRewardNow());
    Clock::Advance(1);
    EXPECT_TRUE(game->CanRewardNow());
}

// A clock moved backwards neither pays early nor locks the reward for ever.
TEST_F(RewardTimers, AClockSetBackWaitsAtMostOneIntervalAndNeverPaysEarly) {
    struct Timer {
        const char* name;
        std::function<void()> reset;
        std::function<double()> until;
        double interval;
    };
    // Both timers go through the same steps; only the interval differs, 21600 s and 86400 s.
    const Timer timers[] = {
        {"game", [&] { game->ResetNextRewardTime(); }, [&] { return game->TimeUntilReward(); }, 6 * 3600.0},
        {"daily", [&] { daily->ResetNextRewardTime(); }, [&] { return daily->TimeUntilReward(); }, 24 * 3600.0},
    };
    for (const Timer& t : timers) {
        // Left a month back, the reward comes one interval later.
        Clock::Set(StartMoment());
        t.reset();
        // The stored due time now lies 30 days plus one interval ahead, yet the wait reported is
        // cut to one interval.
        Clock::Advance(-30 * 86400.0);
        EXPECT_NEAR(t.until(), t.interval, 1e-6) << t.name;
        Clock::Advance(t.interval);
        EXPECT_LE(t.until(), 0) << t.name << ": not locked for as long as the clock was moved";
        // Moved back and then put right, it pays no earlier than it would have.
        Clock::Set(StartMoment());
        t.reset();
        Clock::Advance(-30 * 86400.0);
        EXPECT_NEAR(t.until(), t.interval, 1e-6) << t.name;
        // The query made while the clock was back must not have replaced the original due time.
        // Had it moved that time 30 days earlier, the reward would be open here; instead the game
        // timer still has 21600 - 60 = 21540 s to go.
        Clock::Set(StartMoment().AddSeconds(60));
        EXPECT_NEAR(t.until(), t.interval - 60, 1e-6) << t.name << ": the original wait counts again";
        Clock::Advance(t.interval - 60);
        EXPECT_LE(t.until(), 0) << t.name;
    }
}

TEST_F(RewardTimers, RandomRewardsCoverTheirRangeAndAreCutToFives) {
    std::set<int> seen;
    // The range 20 to 50 has 31 values, so with an even draw 4000 tries leave practically no
    // chance of missing one.
    for (int i = 0; i < 4000; ++i) seen.insert(game->GetRandomReward());
    EXPECT_EQ(*seen.begin(), 20);
    EXPECT_EQ(*seen.rbegin(), 50);
    EXPECT_EQ(seen.size(), 31u);
    // CutDown lowers a reward to the nearest multiple of 5: 47 gives 45 and 4 gives 0, while 50
    // and 20 stay as they are.
    const std::pair<int, int> cuts[] = {{47, 45}, {33, 30}, {4, 0}, {50, 50}, {20, 20}, {0, 0}};
    for (auto [reward, paid] : cuts) EXPECT_EQ(GameRewardController::CutDown(reward), paid) << reward;
}

TEST_F(RewardTimers, ALaterControllerDestroysItselfAndTheFirstStays) {
    GameRewardController& second = GameObject::Create("Second").AddComponent<GameRewardController>();
    // The later controller is gone once this frame has run, so `second` must not be used after it.
    Frame();
    EXPECT_EQ(GameRewardController::Instance(), game);
    (void)second;
    EXPECT_EQ(GameObject::Find("Second"), nullptr);
}

TEST_F(RewardTimers, DailyTimeIsMirroredForTheCloudRecord) {
    daily->ResetNextRewardTime();
    EXPECT_TRUE(store->gameSave.Has(PlayerPrefsType::STRING, DailyRewardTimer::kNextRewardTimeKey));
    EXPECT_NEAR(daily->TimeUntilReward(), 24 * 3600.0, 1e-6);
}

}  // namespace

namespace {

// The timers read their stored times once; a cloud load that replaced them is read again.
TEST_F(RewardTimers, RestoreReadsTimesThatACloudLoadReplaced) {
    game->ResetNextRewardTime();
    daily->ResetNextRewardTime();
    EXPECT_FALSE(game->CanRewardNow());
    // Both stored times are put one second into the past, behind the backs of the timers. The
    // daily one is written as the decimal text of the binary form, which is how that timer reads
    // it.
    store->SetTime(GameRewardController::NextGameRewardTimePPK, Clock::Now().AddSeconds(-1));
    store->SavePlayerPrefsString(DailyRewardTimer::kNextRewardTimeKey,
                                 std::to_string(Clock::Now().AddSeconds(-1).ToBinary()), false);
    EXPECT_FALSE(game->CanRewardNow()) << "read once, not every frame";
    game->Restore();
    daily->Restore();
    EXPECT_TRUE(game->CanRewardNow());
    EXPECT_TRUE(daily->CanRewardNow());
}

}  // namespace
