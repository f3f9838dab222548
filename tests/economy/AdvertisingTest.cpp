/*
 * Takes ads through loading, showing, skipping and running out on simulated frames, and checks
 * which event each show raises. SetUp configures two networks on top of the economy world and adds
 * an AdProbe that listens to Advertising's static events; the tests then step time with Seconds()
 * and compare Advertising's state and the probe's list with what they expect. Loading takes time,
 * so a test that shows an ad first runs past the load time. The probe has to be listening before a
 * show ends, or that end goes unrecorded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/EconomyFixture.h"

using namespace zorvik;

namespace {

// Records every end of a show.
class AdProbe : public Behaviour {
    ZV_COMPONENT(AdProbe)
public:
    // Kept in order of arrival and compared as a whole, so a second event for one show fails a
    // test just as a missing one does.
    std::vector<std::string> ends;
    void OnEnable() override {
        Advertising::InterstitialAdCompleted.Add(this, &AdProbe::Interstitial);
        Advertising::RewardedAdCompleted.Add(this, &AdProbe::Completed);
        Advertising::RewardedAdSkipped.Add(this, &AdProbe::Skipped);
    }
    void Interstitial(AdNetwork n, AdPlacement) { ends.push_back(std::string("interstitial:") + AdNetworkName(n)); }
    void Completed(AdNetwork n, AdPlacement) { ends.push_back(std::string("completed:") + AdNetworkName(n)); }
    void Skipped(AdNetwork n, AdPlacement) { ends.push_back(std::string("skipped:") + AdNetworkName(n)); }
};

class HouseAds : public test::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        AdSettings s;
        // AdMob fills after 1 s; TapJoy has the shorter load time, 0.5 s, but its fill rate of 0
        // keeps it from becoming ready.
        s.networks = {{AdNetwork::AdMob, 1.0f, 1.0f}, {AdNetwork::TapJoy, 0.0f, 0.5f}};
        s.showSeconds = 5;
        s.skipAfterSeconds = 2;
        Advertising::Configure(s);
        probe = &GameObject::Create("Probe").AddComponent<AdProbe>();
    }
    AdProbe* probe = nullptr;
};

TEST_F(HouseAds, ANetworkIsReadyAfterItsLoadTimeAndOnlyWhenItFills) {
    EXPECT_FALSE(Advertising::IsRewardedAdReady());
    // 0.9 s is 54 frames and the 0.2 s further down adds 12, so the two checks stand on either
    // side of the 1 s load time.
    Seconds(0.9f);
    EXPECT_FALSE(Advertising::IsRewardedAdReady(AdNetwork::AdMob));
    Seconds(0.2f);
    EXPECT_TRUE(Advertising::IsRewardedAdReady(AdNetwork::AdMob));
    EXPECT_TRUE(Advertising::IsInterstitialAdReady());
    Seconds(10);
    EXPECT_FALSE(Advertising::IsRewardedAdReady(AdNetwork::TapJoy)) << "a fill rate of 0 never fills";
    EXPECT_FALSE(Advertising::IsRewardedAdReady(AdNetwork::OvadoAds)) << "not configured";
    // Nothing that is not ready is shown.
    Advertising::ShowRewardedAd(AdNetwork::TapJoy);
    EXPECT_EQ(Advertising::CurrentShow(), nullptr);
}

TEST_F(HouseAds, ARewardedShowEndsExactlyOnceCompletedOrSkipped) {
    Seconds(1.1f);
    Advertising::ShowRewardedAd(AdNetwork::AdMob);
    ASSERT_NE(Advertising::CurrentShow(), nullptr);
    EXPECT_FALSE(Advertising::IsRewardedAdReady(AdNetwork::AdMob)) << "the shown ad is used up";
    EXPECT_FALSE(Advertising::Skip()) << "no skip before the minimum time";
    Seconds(2.1f);
    EXPECT_TRUE(Advertising::CurrentShow()->CanSkip());
    EXPECT_TRUE(Advertising::Skip());
    EXPECT_FALSE(Advertising::Skip());
    // Runs past the 5 s the skipped show would have lasted, so a late completion would turn up in
    // the list. It also gives the next ad its 1 s to load.
    Seconds(6);
    EXPECT_EQ(probe->ends, (std::vector<std::string>{"skipped:AdMob"}));

    // The next ad loaded meanwhile; watched to the end it completes.
    Advertising::ShowRewardedAd(AdNetwork::AdMob);
    ASSERT_NE(Advertising::CurrentShow(), nullptr);
    Seconds(5.1f);
    EXPECT_EQ(Advertising::CurrentShow(), nullptr);
    EXPECT_FALSE(Advertising::Skip());
    EXPECT_EQ(probe->ends, (std::vector<std::string>{"skipped:AdMob", "completed:AdMob"}));
}

TEST_F(HouseAds, AnInterstitialCompletesWhenSkippedAndOneShowRunsAtATime) {
    Seconds(1.1f);
    Advertising::ShowInterstitialAd(AdNetwork::AdMob);
    const std::uint32_t id = Advertising::CurrentShow()->id;
    // Asked for while the interstitial runs, this request is ignored: the current show keeps its
    // id.
    Advertising::ShowRewardedAd(AdNetwork::AdMob);
    EXPECT_EQ(Advertising::CurrentShow()->id, id);
    Seconds(2.1f);
    EXPECT_TRUE(Advertising::Skip());
    EXPECT_EQ(probe->ends, (std::vector<std::string>{"interstitial:AdMob"}));
}

TEST_F(HouseAds, TheBannerAndTheAdRemoval) {
    Advertising::ShowBannerAd(BannerAdPosition::Top);
    EXPECT_TRUE(Advertising::IsBannerShown());
    EXPECT_EQ(Advertising::bannerPosition(), BannerAdPosition::Top);
    EXPECT_FALSE(Advertising::IsAdRemoved());
    Advertising::RemoveAds();
    EXPECT_TRUE(Advertising::IsAdRemoved());
    EXPECT_FALSE(Advertising::IsBannerShown());
    // Reads the prefs back from disk, so the check below cannot be answered by a value that was
    // only in memory.
    PlayerPrefs::Load();
    EXPECT_TRUE(Advertising::IsAdRemoved()) << "kept on disk";
}

}  // namespace
