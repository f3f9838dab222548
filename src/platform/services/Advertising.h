#pragma once
// The phone's ad services, served on the desktop by a house-ad network that
// stands in for every network id. Its ads are the game's own showcases; which
// showcase an ad shows is the presenting screen's choice, this layer only knows
// that a show is running, for how long, and when it may be skipped.
//
// Each configured network loads an interstitial and a rewarded ad on its own:
// a load takes the network's `loadSeconds` of real time and fills with the
// network's `fillRate`, so readiness and the fallback rules behave as they would
// with real networks; an unfilled load starts again. A shown ad runs for
// `showSeconds`; from `skipAfterSeconds` on it can be skipped. Every show ends
// exactly once: an interstitial with InterstitialAdCompleted, a rewarded ad with
// RewardedAdCompleted when it ran to the end or RewardedAdSkipped when skipped.
// Afterwards the network loads its next ad.
//
// Time moves with Tick (the main loop's AdsModule, unscaled frame time), and the
// fill draws come from a source of their own, so the game's random numbers and a
// replay are not disturbed by ads. Main thread only.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"

namespace zorvik {

// The networks' ids; interstitial and rewarded ads use the same values. None: no network.
enum class AdNetwork : std::int32_t {
    None = 0,
    AdColony = 1,
    AdMob = 2,
    AppLovin = 3,
    AudienceNetwork = 4,
    Chartboost = 5,
    FairBid = 6,
    IronSource = 7,
    MoPub = 8,
    TapJoy = 9,
    OvadoAds = 10,
};
using InterstitialAdNetwork = AdNetwork;
using RewardedAdNetwork = AdNetwork;

enum class AdPlacement : std::uint8_t { Default };
enum class AdKind : std::uint8_t { Interstitial, Rewarded };
enum class BannerAdPosition : std::uint8_t { Top, Bottom };
enum class BannerAdSize : std::uint8_t { SmartBanner };

const char* AdNetworkName(AdNetwork network);
// None for a name that is no network.
AdNetwork AdNetworkFromName(std::string_view name);

struct AdNetworkSettings {
    AdNetwork network = AdNetwork::None;
    float fillRate = 1;     // chance that a load brings an ad, 0..1
    float loadSeconds = 2;  // real seconds a load takes
};

struct AdSettings {
    AdNetwork defaultNetwork = AdNetwork::AdMob;  // what "ready on the default network" asks
    std::vector<AdNetworkSettings> networks;
    float showSeconds = 6;
    float skipAfterSeconds = 3;
};

// The ad on screen.
struct AdShow {
    AdKind kind = AdKind::Interstitial;
    AdNetwork network = AdNetwork::None;
    float elapsed = 0;
    float length = 0;
    float skipAfter = 0;
    std::uint32_t id = 0;  // a new one per show

    bool CanSkip() const { return elapsed >= skipAfter; }
    float Remaining() const { return length > elapsed ? length - elapsed : 0; }
};

class Advertising {
public:
    // Replaces the networks and starts every one loading.
    static void Configure(AdSettings settings, std::uint64_t seed = 1);
    static const AdSettings& settings() { return state_.settings; }

    static bool IsInterstitialAdReady() { return IsInterstitialAdReady(state_.settings.defaultNetwork); }
    static bool IsInterstitialAdReady(AdNetwork network, AdPlacement placement = AdPlacement::Default);
    static void ShowInterstitialAd(AdNetwork network, AdPlacement placement = AdPlacement::Default);
    static bool IsRewardedAdReady() { return IsRewardedAdReady(state_.settings.defaultNetwork); }
    static bool IsRewardedAdReady(AdNetwork network, AdPlacement placement = AdPlacement::Default);
    static void ShowRewardedAd(AdNetwork network, AdPlacement placement = AdPlacement::Default);

    static void ShowBannerAd(BannerAdPosition position, BannerAdSize size = BannerAdSize::SmartBanner);
    static void HideBannerAd();
    static bool IsBannerShown() { return state_.bannerShown; }
    static BannerAdPosition bannerPosition() { return state_.bannerPosition; }

    // Ad removal bought in the store; kept in the stored preferences under kAdsRemovedKey.
    static bool IsAdRemoved();
    static void RemoveAds();
    static void ResetRemoveAds();
    static constexpr const char* kAdsRemovedKey = "ADS_REMOVED";

    // The ad being shown, or null.
    static const AdShow* CurrentShow() { return state_.showing ? &state_.show : nullptr; }
    // Skips the ad on screen once its skip time has come; false (nothing changes) before.
    static bool Skip();

    static void Tick(float unscaledSeconds);
    // Forgets networks, the show and the banner (a new engine, tests).
    static void Reset();

    static inline Event<AdNetwork, AdPlacement> InterstitialAdCompleted;
    static inline Event<AdNetwork, AdPlacement> RewardedAdCompleted;
    static inline Event<AdNetwork, AdPlacement> RewardedAdSkipped;

private:
    struct Slot {
        bool ready = false;
        float loadLeft = 0;
    };
    struct Network {
        AdNetworkSettings settings;
        Slot slot[2];  // by AdKind
    };
    struct State {
        AdSettings settings;
        std::vector<Network> networks;
        bool showing = false;
        AdShow show;
        std::uint32_t nextShowId = 1;
        bool bannerShown = false;
        BannerAdPosition bannerPosition = BannerAdPosition::Bottom;
        std::uint64_t random = 1;
    };

    static Network* Find(AdNetwork network);
    static bool IsReady(AdKind kind, AdNetwork network);
    static void Show(AdKind kind, AdNetwork network);
    static void StartLoad(Network& network, AdKind kind);
    static float NextRandom();
    static void End(bool skipped);

    static State state_;
};

}  // namespace zorvik
