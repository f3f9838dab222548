/*
 * Checks when AdDisplayer shows ads, which network it picks, how it counts a day's views and which
 * reward event it raises. The tests use simulated networks and a simulated clock: Build sets up
 * the display and lets the ads load, then a test raises game states or calls the display directly
 * and moves time on with Seconds or Clock::Advance. The game count and the reward events are
 * static, so TearDown resets them between tests.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "economy/EconomyFixture.h"
#include "flow/GameManager.h"
#include "platform/core/Random.h"
#include "platform/kit/ScoreReporter.h"
#include "ui/AdDisplayer.h"
#include "ui/AppInfo.h"

using namespace zorvik;
using zorvik::test::StartMoment;

namespace {

using N = AdNetwork;

// Counts the two reward events separately, so a test can show that one was raised once and the
// other not at all.
class Listener : public Behaviour {
    ZV_COMPONENT(Listener)
public:
    int earned = 0, skipped = 0;
    void Earned() { ++earned; }
    void Skipped() { ++skipped; }
};

// Holds one AdDisplayer per test, on top of the store and clock of the economy fixture. Build must
// come before any use of ads, which is null until then.
class AdScheduling : public test::EconomyFixture {
protected:
    // Networks whose fill rate is 1 are ready after a tenth of a second; 0 never.
    void Build(std::vector<std::pair<N, float>> networks, std::vector<N> mediation) {
        GameObject& obj = GameObject::Create("AdDisplayer");
        // Kept inactive while it is configured, so the display wakes with its networks and both
        // mediation lists in place.
        obj.SetActive(false);
        ads = &obj.AddComponent<AdDisplayer>();
        for (auto [n, fill] : networks) ads->adSettings.networks.push_back({n, fill, 0.1f});
        ads->interstitialMediations = mediation;
        ads->rewardMediations = mediation;
        obj.SetActive(true);
        // Longer than the tenth of a second a load takes, so networks with a fill rate of 1 are
        // ready when Build returns.
        Seconds(0.2f);
    }
    // Raises the state change alone, new state first, so no run has to be played.
    void GameOver() { GameManager::GameStateChanged.Invoke(GameState::GameOver, GameState::Playing); }
    // Writes the day's OvadoAds views straight into the store, so a cap can be reached without
    // showing dozens of ads.
    void SetCounts(int interstitial, int rewarded) {
        store->SavePlayerPrefsInt(AdDisplayer::DAY_ONCE_OVADOADS_INTERSTITIAL_VIEW_COUNT_KEY, interstitial, false);
        store->SavePlayerPrefsInt(AdDisplayer::DAY_ONCE_OVADOADS_REWARED_VIEW_COUNT_KEY, rewarded, false);
    }
    // These statics outlive the fixture: a count left at 2 would bring the next test's
    // interstitial two games early, and listeners would stay registered.
    void TearDown() override {
        AdDisplayer::gameCount = 0;
        AdDisplayer::CompleteRewardedAdToEarnCoins.Clear();
        AdDisplayer::CompleteRewardedAdToSkip.Clear();
        EconomyFixture::TearDown();
    }
    AdDisplayer* ads = nullptr;
};

TEST_F(AdScheduling, TheInterstitialFollowsTheThirdGameOverAfterItsDelay) {
    Build({{N::AdMob, 1}}, {N::AdMob});
    GameOver();
    GameOver();
    // Longer than the two-second delay, so an interstitial wrongly scheduled by the second game
    // over would be visible by now.
    Seconds(3);
    EXPECT_EQ(Advertising::CurrentShow(), nullptr);
    EXPECT_EQ(AdDisplayer::gameCount, 2);
    GameOver();
    // The count restarts when the ad is scheduled, not when it appears two seconds later.
    EXPECT_EQ(AdDisplayer::gameCount, 0);
    Seconds(1.9f);
    EXPECT_EQ(Advertising::CurrentShow(), nullptr) << "waits two seconds";
    Seconds(0.2f);
    ASSERT_NE(Advertising::CurrentShow(), nullptr);
    EXPECT_EQ(Advertising::CurrentShow()->kind, AdKind::Interstitial);
}

// With a fill rate of 0 the third game over finds no ad, so the count passes 3 and reaches 4
// instead of restarting.
TEST_F(AdScheduling, WithoutAReadyAdTheCountKeepsGrowing) {
    Build({{N::AdMob, 0}}, {N::AdMob});
    for (int i = 0; i < 4; ++i) GameOver();
    EXPECT_EQ(AdDisplayer::gameCount, 4);
}

TEST_F(AdScheduling, RemovedAdsShowNoBannerAndCountNoGames) {
    Build({{N::AdMob, 1}}, {N::AdMob});
    GameManager::GameStateChanged.Invoke(GameState::Playing, GameState::Prepare);
    EXPECT_TRUE(Advertising::IsBannerShown());
    EXPECT_EQ(Advertising::bannerPosition(), BannerAdPosition::Bottom);
    Advertising::RemoveAds();
    // The banner is decided when play begins, so the state is raised again after the removal.
    GameManager::GameStateChanged.Invoke(GameState::Playing, GameState::Prepare);
    EXPECT_FALSE(Advertising::IsBannerShown());
    for (int i = 0; i < 3; ++i) GameOver();
    EXPECT_EQ(AdDisplayer::gameCount, 0);
}

TEST_F(AdScheduling, ForcedOvadoAdsUpToItsCapThenAdMobThenTapJoyForGood) {
    Build({{N::AdMob, 1}, {N::OvadoAds, 1}, {N::TapJoy, 1}}, {N::AdMob, N::OvadoAds, N::TapJoy});
    ads->ForceInterstitialType = N::OvadoAds;
    // The cap lies between these two counts: 25 views still allow OvadoAds, 26 send the pick to
    // AdMob while the forced type stays as it was.
    SetCounts(25, 0);
    EXPECT_EQ(ads->GetInterstitialMediation(), N::OvadoAds);
    SetCounts(26, 0);
    EXPECT_EQ(ads->GetInterstitialMediation(), N::AdMob);
    EXPECT_EQ(ads->ForceInterstitialType, N::OvadoAds);
    // AdMob used up: the forced type turns into TapJoy and stays so.
    Advertising::ShowInterstitialAd(N::AdMob);
    Seconds(7);
    Advertising::ShowInterstitialAd(N::AdMob);
    // The next pick shows the fallback only if AdMob really has nothing ready at this point.
    ASSERT_FALSE(Advertising::IsInterstitialAdReady(N::AdMob));
    EXPECT_EQ(ads->GetInterstitialMediation(), N::TapJoy);
    EXPECT_EQ(ads->ForceInterstitialType, N::TapJoy);
    // OvadoAds is below its cap again, yet the pick does not go back to it, because the forced
    // type itself was changed.
    SetCounts(0, 0);
    EXPECT_EQ(ads->GetInterstitialMediation(), N::TapJoy);
    EXPECT_EQ(ads->PrevInterstitialType, N::TapJoy);
}

TEST_F(AdScheduling, AdMobFirstOtherwiseADrawWithTheCappedNetworkReplacedByTapJoy) {
    Build({{N::AdMob, 0}, {N::OvadoAds, 1}, {N::TapJoy, 1}}, {N::AdMob, N::OvadoAds});
    // Only the rewarded count is over the cap. The two kinds are counted apart, so the same list
    // gives different answers below.
    SetCounts(0, 26);
    // Only OvadoAds besides AdMob: capped for rewarded ads, so TapJoy; not for interstitials.
    EXPECT_EQ(ads->GetRewarededMediation(), N::TapJoy);
    EXPECT_EQ(ads->GetInterstitialMediation(), N::OvadoAds);
    // A list of only AdMob, not ready: nothing.
    ads->rewardMediations = {N::AdMob};
    // None is stored as the previous network too, not just returned.
    EXPECT_EQ(ads->GetRewarededMediation(), N::None);
    EXPECT_EQ(ads->PrevRewarededType, N::None);
    // A list without AdMob does not answer AdMob for its first entry.
    ads->rewardMediations = {N::TapJoy};
    EXPECT_EQ(ads->GetRewarededMediation(), N::TapJoy);
}

// The draw is repeated when it equals the previous network's value, and the second draw stands.
TEST_F(AdScheduling, ADrawEqualToThePreviousValueIsDrawnOnceMore) {
    Build({{N::AdMob, 0}, {N::OvadoAds, 1}, {N::TapJoy, 1}}, {N::AdMob, N::OvadoAds, N::TapJoy});
    // The mediation list without AdMob, in the same order, so a draw of 0 means OvadoAds and 1
    // means TapJoy.
    const N others[] = {N::OvadoAds, N::TapJoy};
    int redraws = 0;
    // Each seed replays the draws by hand first: 1 stands at once and gives TapJoy, 0 then 1 also
    // gives TapJoy, and 0 then 0 gives OvadoAds, as there is no third draw.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        RandomStream draws(seed);
        int expected = draws.Range(0, 2);
        if (expected == 0) {  // None, the previous value, is 0
            expected = draws.Range(0, 2);
            ++redraws;
        }
        // The number that follows the expected draws. If the display drew once too often or too
        // seldom, its own stream would give another number here.
        const std::uint32_t after = draws.NextUInt();
        ads->networkDraws = RandomStream(seed);
        Random::InitState(seed);
        const std::uint32_t gameFirst = Random::NextUInt();
        // Seeded again after its first number was noted, so a pick that touched the game's source
        // would make the later comparison fail.
        Random::InitState(seed);
        // A pick records its network here, so without this the next seed would compare its draw
        // with another value than 0.
        ads->PrevInterstitialType = N::None;
        EXPECT_EQ(ads->GetInterstitialMediation(), others[expected]) << seed;
        EXPECT_EQ(ads->networkDraws.NextUInt(), after) << "exactly the draws expected, seed " << seed;
        EXPECT_EQ(Random::NextUInt(), gameFirst) << "the game's own source is left alone, seed " << seed;
    }
    // Makes sure the repeated draw was really exercised: more than five of the 40 seeds must have
    // begun with 0.
    EXPECT_GT(redraws, 5);
}

TEST_F(AdScheduling, TheDailyCountersResetAtTheFirstStartADayAfterTheLastReset) {
    Build({{N::AdMob, 1}}, {N::AdMob});  // its first frame wrote the reset date
    const std::string first = PlayerPrefs::GetString(AdDisplayer::DAY_ONCE_CALL_FUNCTION_KEY);
    DateTime parsed;
    ASSERT_TRUE(AdDisplayer::ParseDayText(first, parsed)) << first;
    EXPECT_EQ(first, AdDisplayer::DayText(StartMoment().ToLocalTime()));
    SetCounts(7, 9);
    // After 23 hours the counts stay; two more hours make 25, past the full day, and both are
    // cleared. The stored date then moves to that moment, not to the next midnight.
    Clock::Advance(23 * 3600.0);
    ads->CheckDayOnce();
    EXPECT_EQ(store->LoadPlayerPrefsInt(AdDisplayer::DAY_ONCE_OVADOADS_INTERSTITIAL_VIEW_COUNT_KEY, 0), 7);
    Clock::Advance(2 * 3600.0);
    ads->CheckDayOnce();
    EXPECT_EQ(store->LoadPlayerPrefsInt(AdDisplayer::DAY_ONCE_OVADOADS_INTERSTITIAL_VIEW_COUNT_KEY, 0), 0);
    EXPECT_EQ(store->LoadPlayerPrefsInt(AdDisplayer::DAY_ONCE_OVADOADS_REWARED_VIEW_COUNT_KEY, 0), 0);
    EXPECT_EQ(PlayerPrefs::GetString(AdDisplayer::DAY_ONCE_CALL_FUNCTION_KEY),
              AdDisplayer::DayText(StartMoment().AddSeconds(25 * 3600.0).ToLocalTime()));
    // A clock set back a week does not hold today's counts for a week.
    SetCounts(3, 3);
    Clock::Advance(-7 * 86400.0);
    ads->CheckDayOnce();
    EXPECT_EQ(store->LoadPlayerPrefsInt(AdDisplayer::DAY_ONCE_OVADOADS_INTERSTITIAL_VIEW_COUNT_KEY, 0), 3);
    // The clock is now still six days before the last reset, and the counts are cleared all the
    // same.
    Clock::Advance(86400.0);
    ads->CheckDayOnce();
    EXPECT_EQ(store->LoadPlayerPrefsInt(AdDisplayer::DAY_ONCE_OVADOADS_INTERSTITIAL_VIEW_COUNT_KEY, 0), 0);
}

// The completion handlers are called directly, without an ad. Both rewarded kinds share one count,
// hence 2, and the AdMob view adds nothing to it.
TEST_F(AdScheduling, OvadoAdsViewsAreCounted) {
    Build({{N::OvadoAds, 1}}, {N::OvadoAds});
    ads->OnInterstitialAdCompleted(N::OvadoAds, AdPlacement::Default);
    ads->OnCompleteRewardedAdToEarnCoins(N::OvadoAds, AdPlacement::Default);
    ads->OnCompleteRewardedAdToSkip(N::OvadoAds, AdPlacement::Default);
    ads->OnCompleteRewardedAdToSkip(N::AdMob, AdPlacement::Default);
    EXPECT_EQ(store->LoadPlayerPrefsInt(AdDisplayer::DAY_ONCE_OVADOADS_INTERSTITIAL_VIEW_COUNT_KEY, 0), 1);
    EXPECT_EQ(store->LoadPlayerPrefsInt(AdDisplayer::DAY_ONCE_OVADOADS_REWARED_VIEW_COUNT_KEY, 0), 2);
}

TEST_F(AdScheduling, ARewardedAdRaisesEarnedOrSkippedOnce) {
    Build({{N::AdMob, 1}}, {N::AdMob});
    auto& listener = GameObject::Create("Listener").AddComponent<Listener>();
    ads->ClearRewardAdToEarnCoinsDelegate();
    AdDisplayer::CompleteRewardedAdToEarnCoins.Add(&listener, &Listener::Earned);
    AdDisplayer::CompleteRewardedAdToSkip.Add(&listener, &Listener::Skipped);
    // Static so that the callback can reach it without a capture, and set to 0 separately because
    // a repeat in the same process would find the old value.
    static int started = 0;
    started = 0;
    ads->ShowRewardedAdToEarnCoins([] { ++started; });
    EXPECT_EQ(started, 1);
    ASSERT_NE(Advertising::CurrentShow(), nullptr);
    // Long enough for the ad to run to its end, which raises only the earned event.
    Seconds(7);
    EXPECT_EQ(listener.earned, 1);
    EXPECT_EQ(listener.skipped, 0);
    // Time for the next ad to load before it is asked for.
    Seconds(0.2f);
    ads->ShowRewardedAdToEarnCoins(nullptr);
    Seconds(3.1f);
    // Breaking the second ad off raises only the skipped event, so earned stays at 1 from the
    // first ad.
    ASSERT_TRUE(Advertising::Skip());
    Seconds(1);
    EXPECT_EQ(listener.earned, 1);
    EXPECT_EQ(listener.skipped, 1);
}

TEST_F(AdScheduling, TheAdministratorGetsTheRewardWithoutAnAd) {
    {
        // The identifier in this profile equals adminString below, which is what makes the
        // signed-in player the administrator. The file is written before the ScoreReporter exists.
        std::ofstream profile(dir.path() / "profile.txt");
        profile << "admin-7 Admin\n";
    }
    GameObject::Create("ScoreReporter").AddComponent<ScoreReporter>().signInDelay = 0;
    GameObject::Create("AppInfo").AddComponent<AppInfo>().adminString = "admin-7";
    // AdMob is ready, so the missing ad further down is due to the administrator and not to an
    // empty network.
    Build({{N::AdMob, 1}}, {N::AdMob});
    ASSERT_TRUE(AppInfo::Instance()->IsAdmin());
    auto& listener = GameObject::Create("Listener").AddComponent<Listener>();
    AdDisplayer::CompleteRewardedAdToEarnCoins.Add(&listener, &Listener::Earned);
    ads->ShowRewardedAdToEarnCoins(nullptr);
    // No time passes between the call and this check: the reward is raised within the call itself.
    EXPECT_EQ(listener.earned, 1);
    EXPECT_EQ(Advertising::CurrentShow(), nullptr);
    GameManager::GameStateChanged.Invoke(GameState::Playing, GameState::Prepare);
    EXPECT_FALSE(Advertising::IsBannerShown());
}

}  // namespace
