#pragma once
// AdDisplayer: decides when ads are shown and through which network. A banner
// while a run is played, an interstitial after every few finished runs, rewarded
// ads on request (coins, continuing a lost run), whose completion it turns into
// the class-wide events the screens listen to. It keeps a daily view count for
// one network (OvadoAds, capped at 25 of each kind a day) and resets it at the
// first start a whole day after the previous reset. The counters and the reset
// date go through the saved-game store, so they travel with the cloud record.
//
// One live instance, kept across scene loads; a later one destroys its own
// object. The live one configures the ad services with `adSettings`.

#include <string>
#include <vector>

#include "flow/GameState.h"
#include "platform/core/Behaviour.h"
#include "platform/core/DateTime.h"
#include "platform/core/Event.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"
#include "platform/services/Advertising.h"

namespace zorvik {

using BannerAdPos = BannerAdPosition;

class AdDisplayer : public Behaviour {
    ZV_COMPONENT(AdDisplayer)
public:
    using ShowRewardedPlayStartCallback = void (*)();

    // ---- Set in the scene ----
    bool showBannerAd = true;
    BannerAdPos bannerAdPosition = BannerAdPos::Bottom;
    bool showInterstitialAd = true;
    int gamesPerInterstitial = 3;
    float showInterstitialDelay = 2;
    bool watchAdToEarnCoins = true;
    int rewardedCoins = 50;  // promised by the offer's art; the paid amount comes from the reward timers
    bool watchAdToRevive = true;
    std::vector<InterstitialAdNetwork> interstitialMediations;
    std::vector<RewardedAdNetwork> rewardMediations;
    InterstitialAdNetwork ForceInterstitialType = InterstitialAdNetwork::None;
    RewardedAdNetwork ForceRewarededType = RewardedAdNetwork::None;
    InterstitialAdNetwork PrevInterstitialType = InterstitialAdNetwork::None;
    RewardedAdNetwork PrevRewarededType = RewardedAdNetwork::None;
    // The ad services' networks (fill rates, load times) and show lengths.
    AdSettings adSettings;
    // The draws of the network choice, a stream of their own from the launch's seed when
    // the displayer wakes. Which network shows an ad changes nothing in play, so the
    // choice never takes numbers from the game's source: a seeded run plays the same
    // whether ads showed before it or not.
    RandomStream networkDraws{0};

    ShowRewardedPlayStartCallback showRewardedPlayStartCallback() const { return playStartCallback_; }
    void setShowRewardedPlayStartCallback(ShowRewardedPlayStartCallback callback) { playStartCallback_ = callback; }

    // ---- Class-wide ----
    static inline Event<> CompleteRewardedAdToRecoverLostGame;  // never raised
    static inline Event<> CompleteRewardedAdToEarnCoins;
    static inline Event<> CompleteRewardedAdToSkip;
    static inline int gameCount = 0;
    static constexpr const char* DAY_ONCE_OVADOADS_INTERSTITIAL_VIEW_COUNT_KEY =
        "DAY_ONCE_OVADOADS_INTERSTITIAL_VIEW_COUNT_KEY";
    static constexpr const char* DAY_ONCE_OVADOADS_REWARED_VIEW_COUNT_KEY = "DAY_ONCE_OVADOADS_REWARED_VIEW_COUNT_KEY";
    static constexpr const char* DAY_ONCE_CALL_FUNCTION_KEY = "DAY_ONCE_CALL_FUNCTION_KEY";
    // Views of one network counted per day: below this many the network may show.
    static constexpr int kOvadoAdsCapPlusOne = 26;

    static AdDisplayer* Instance() { return instance_.Get(); }

    bool CanShowRewardedAd() const { return Advertising::IsRewardedAdReady(); }
    void ShowRewardedAdToEarnCoins(ShowRewardedPlayStartCallback callback);
    void ClearRewardAdToEarnCoinsDelegate();
    Routine ShowInterstitial(float delay);

    InterstitialAdNetwork GetInterstitialMediation();
    RewardedAdNetwork GetRewarededMediation();
    int GetInterstitialIndex(InterstitialAdNetwork adNetwork) const;
    int GetRewaredIndex(RewardedAdNetwork adNetwork) const;
    bool CanShowOvadoAds_Interstitial();
    bool CanShowOvadoAds_Rewared();
    void Increase_OvadoADS_InterstitialCount();
    void Increase_OvadoADS_RewaredCount();
    void CheckDayOnce();

    // Whether ads that interrupt (banner, interstitial) may be shown to this player.
    static bool MayInterrupt();

    // The reset date as text in the invariant culture's general form,
    // "MM/dd/yyyy HH:mm:ss", and back (false for text not of that form).
    static std::string DayText(DateTime local);
    [[nodiscard]] static bool ParseDayText(std::string_view text, DateTime& local);

    // ---- Listeners ----
    void GameManager_GameStateChanged(GameState newState, GameState oldState);
    void OnInterstitialAdCompleted(AdNetwork network, AdPlacement placement);
    void OnCompleteRewardedAdToEarnCoins(AdNetwork network, AdPlacement placement);
    void OnCompleteRewardedAdToSkip(AdNetwork network, AdPlacement placement);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    bool IsLive() const { return instance_.Is(*this); }
    // The two network choices share one walk; `rewarded` picks the list, counter and fields.
    AdNetwork ChooseNetwork(bool rewarded);
    static bool IsReady(bool rewarded, AdNetwork network);
    static void AddWatchAdsProgress();

    ShowRewardedPlayStartCallback playStartCallback_ = nullptr;
    static inline SingleInstance<AdDisplayer> instance_;
};

}  // namespace zorvik
