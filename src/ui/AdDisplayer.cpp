/*
 * Turns game state changes and reward requests into ad shows, and the ad services' completion
 * events into view counts, rewards and achievement progress. Both kinds of show get their network
 * from ChooseNetwork, which reads the daily counts that the completion handlers raise and
 * CheckDayOnce clears. Handlers are subscribed just before a show and remove themselves when it
 * ends, so one show is counted once. Awake must claim the single instance first, since OnEnable
 * and Start do nothing for an object that is not the live one.
 */
#include "ui/AdDisplayer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "flow/GameManager.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/core/Random.h"
#include "platform/kit/KitStorage.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progression/AchievementKeys.h"
#include "progression/AchievementManager.h"
#include "progression/SavedGameManager.h"
#include "ui/AppInfo.h"

namespace zorvik {
namespace {

constexpr std::uint64_t kNetworkChoiceSalt = 0x4144534E;  // "ADSN"

// A day's count of shows; a damaged or edited file's negative count would let
// more ads through, a huge one is only a cap reached.
int LoadCount(const char* key) {
    SavedGameManager* store = SavedGameManager::Instance();
    if (store) return store->LoadPlayerPrefsIntInRange(key, 0, 0, KitStorage::kMaxCount);
    // Without a store the preferences are read directly: -5 becomes 0, and a value above the
    // maximum becomes the maximum.
    return std::clamp(PlayerPrefs::GetInt(key, 0), 0, KitStorage::kMaxCount);
}

// Picks between store and preferences as LoadCount does, so a count is read back from the place it
// was written to.
void SaveCount(const char* key, int value) {
    if (SavedGameManager* store = SavedGameManager::Instance())
        store->SavePlayerPrefsInt(key, value, false);
    else
        PlayerPrefs::SetInt(key, value);
}

}  // namespace

// ---- Lifecycle ------------------------------------------------------------------------

void AdDisplayer::Awake() {
    // A duplicate must leave before the lines below, or it would set the running count back to 0
    // and configure the ad services again.
    if (!instance_.Claim(*this)) return;  // a duplicate on its way out
    // The count lives for the app's life, which starts with its live instance.
    gameCount = 0;
    networkDraws = Random::Stream(kNetworkChoiceSalt);
    Advertising::Configure(adSettings);
}

void AdDisplayer::OnEnable() {
    if (!IsLive()) return;
    GameManager::GameStateChanged.Add(this, &AdDisplayer::GameManager_GameStateChanged);
}

void AdDisplayer::OnDisable() {
    GameManager::GameStateChanged.Remove(this, &AdDisplayer::GameManager_GameStateChanged);
}

// This class makes the day check only here, so an app left running past the day's end keeps its
// counts until the next start.
void AdDisplayer::Start() {
    if (IsLive()) CheckDayOnce();
}

// Without an AppInfo the player counts as an ordinary one. Rewarded ads do not ask this, as the
// player requests them.
bool AdDisplayer::MayInterrupt() {
    const AppInfo* app = AppInfo::Instance();
    return !Advertising::IsAdRemoved() && !(app && app->IsAdmin());
}

// ---- Banner and interstitial ------------------------------------------------------------

void AdDisplayer::GameManager_GameStateChanged(GameState newState, GameState /*oldState*/) {
    if (newState == GameState::Playing) {
        if (showBannerAd && MayInterrupt()) Advertising::ShowBannerAd(bannerAdPosition);
    } else if (newState == GameState::GameOver) {
        if (!showInterstitialAd || !MayInterrupt()) return;
        // Only games that could have led to an ad are counted. With gamesPerInterstitial at 3, the
        // third game over shows one if an ad is ready; if not, the count goes on to 4 and the
        // fourth tries again.
        ++gameCount;
        // When no ad is ready the count keeps growing and the next game over tries again.
        if (gameCount >= gamesPerInterstitial && Advertising::IsInterstitialAdReady()) {
            StartCoroutine(ShowInterstitial(showInterstitialDelay), "ShowInterstitial");
            // The count restarts when the show is scheduled, not when the ad completes, so games
            // ended during the delay already count towards the next one.
            gameCount = 0;
        }
    }
}

Routine AdDisplayer::ShowInterstitial(float delay) {
    if (delay > 0) co_await WaitForSeconds(delay);
    // Removing before adding keeps a single subscription even when an earlier show never
    // completed; two would count one view twice.
    Advertising::InterstitialAdCompleted.Remove(this, &AdDisplayer::OnInterstitialAdCompleted);
    Advertising::InterstitialAdCompleted.Add(this, &AdDisplayer::OnInterstitialAdCompleted);
    // Chosen after the delay, so that the network is ready at the moment of showing and not two
    // seconds earlier.
    const InterstitialAdNetwork network = GetInterstitialMediation();
    if (network != InterstitialAdNetwork::None) Advertising::ShowInterstitialAd(network);
}

void AdDisplayer::OnInterstitialAdCompleted(AdNetwork network, AdPlacement /*placement*/) {
    Advertising::InterstitialAdCompleted.Remove(this, &AdDisplayer::OnInterstitialAdCompleted);
    if (network == AdNetwork::OvadoAds) Increase_OvadoADS_InterstitialCount();
}

// ---- Rewarded -----------------------------------------------------------------------------

void AdDisplayer::ClearRewardAdToEarnCoinsDelegate() {
    CompleteRewardedAdToEarnCoins.Clear();
    CompleteRewardedAdToSkip.Clear();
}

// Subscribes to both outcomes, completed and skipped; whichever comes first removes both.
// `callback` runs just before the ad starts, and not at all when no ad is ready, no network is
// chosen or the administrator is rewarded directly.
void AdDisplayer::ShowRewardedAdToEarnCoins(ShowRewardedPlayStartCallback callback) {
    if (!Advertising::IsRewardedAdReady()) return;
    Advertising::RewardedAdCompleted.Remove(this, &AdDisplayer::OnCompleteRewardedAdToEarnCoins);
    Advertising::RewardedAdCompleted.Add(this, &AdDisplayer::OnCompleteRewardedAdToEarnCoins);
    Advertising::RewardedAdSkipped.Remove(this, &AdDisplayer::OnCompleteRewardedAdToSkip);
    Advertising::RewardedAdSkipped.Add(this, &AdDisplayer::OnCompleteRewardedAdToSkip);
    if (const AppInfo* app = AppInfo::Instance(); app && app->IsAdmin()) {
        // The administrator is granted the reward without an ad; the subscriptions
        // stay until the next ad completes.
        CompleteRewardedAdToEarnCoins.Invoke();
        AddWatchAdsProgress();
        return;
    }
    const RewardedAdNetwork network = GetRewarededMediation();
    if (network == RewardedAdNetwork::None) return;
    if (callback) callback();
    Advertising::ShowRewardedAd(network);
}

void AdDisplayer::OnCompleteRewardedAdToEarnCoins(AdNetwork network, AdPlacement /*placement*/) {
    // Unsubscribing comes before the event is raised: a listener that asks for another ad from
    // inside the event subscribes anew, and removing afterwards would take that subscription away.
    Advertising::RewardedAdCompleted.Remove(this, &AdDisplayer::OnCompleteRewardedAdToEarnCoins);
    Advertising::RewardedAdSkipped.Remove(this, &AdDisplayer::OnCompleteRewardedAdToSkip);
    if (network == AdNetwork::OvadoAds) Increase_OvadoADS_RewaredCount();
    CompleteRewardedAdToEarnCoins.Invoke();
    AddWatchAdsProgress();
}

// A skipped ad still counts as a view against the daily cap, but brings no reward event and no
// achievement progress.
void AdDisplayer::OnCompleteRewardedAdToSkip(AdNetwork network, AdPlacement /*placement*/) {
    Advertising::RewardedAdCompleted.Remove(this, &AdDisplayer::OnCompleteRewardedAdToEarnCoins);
    Advertising::RewardedAdSkipped.Remove(this, &AdDisplayer::OnCompleteRewardedAdToSkip);
    if (network == AdNetwork::OvadoAds) Increase_OvadoADS_RewaredCount();
    CompleteRewardedAdToSkip.Invoke();
}

void AdDisplayer::AddWatchAdsProgress() {
    if (AchievementManager* achievements = AchievementManager::Instance())
        for (std::string_view key : AchievementKeys::WatchAds) achievements->AddAchievementProgress(key, 1, true, true);
}

// ---- Network choice -------------------------------------------------------------------------

int AdDisplayer::GetInterstitialIndex(InterstitialAdNetwork adNetwork) const {
    for (std::size_t i = 0; i < interstitialMediations.size(); ++i)
        if (interstitialMediations[i] == adNetwork) return static_cast<int>(i);
    return 0;
}

int AdDisplayer::GetRewaredIndex(RewardedAdNetwork adNetwork) const {
    for (std::size_t i = 0; i < rewardMediations.size(); ++i)
        if (rewardMediations[i] == adNetwork) return static_cast<int>(i);
    return 0;
}

// Not a plain query: each call records its answer as the previous network, may replace the forced
// one and may use up random draws.
InterstitialAdNetwork AdDisplayer::GetInterstitialMediation() { return ChooseNetwork(false); }
RewardedAdNetwork AdDisplayer::GetRewarededMediation() { return ChooseNetwork(true); }

bool AdDisplayer::IsReady(bool rewarded, AdNetwork network) {
    return rewarded ? Advertising::IsRewardedAdReady(network) : Advertising::IsInterstitialAdReady(network);
}

// Tries a forced network first, then AdMob, then a random one of the others. The answer is None
// when the one picked is not ready; the rest of the list is not tried in its place. The references
// below bind only because the interstitial and rewarded network types are the same type as
// AdNetwork.
AdNetwork AdDisplayer::ChooseNetwork(bool rewarded) {
    const std::vector<AdNetwork>& list = rewarded ? rewardMediations : interstitialMediations;
    AdNetwork& forced = rewarded ? ForceRewarededType : ForceInterstitialType;
    AdNetwork& previous = rewarded ? PrevRewarededType : PrevInterstitialType;
    const bool underCap = rewarded ? CanShowOvadoAds_Rewared() : CanShowOvadoAds_Interstitial();
    // The entry at AdMob's position counts only when it is AdMob: a list without
    // AdMob would otherwise answer AdMob for whichever network stands first.
    auto adMobReady = [&] {
        const int index = rewarded ? GetRewaredIndex(AdNetwork::AdMob) : GetInterstitialIndex(AdNetwork::AdMob);
        return index < static_cast<int>(list.size()) && list[index] == AdNetwork::AdMob &&
               IsReady(rewarded, AdNetwork::AdMob);
    };

    AdNetwork choice = AdNetwork::None;
    if (forced != AdNetwork::None) {
        if (forced == AdNetwork::OvadoAds && !underCap) {
            // With OvadoAds forced and its cap reached, a ready AdMob stands in for this call only
            // and the forced network stays. Otherwise TapJoy replaces it for good, even after the
            // counts are reset.
            if (adMobReady()) {
                previous = AdNetwork::AdMob;
                return AdNetwork::AdMob;
            }
            forced = AdNetwork::TapJoy;  // for the rest of the app's life
        }
        choice = IsReady(rewarded, forced) ? forced : AdNetwork::None;
    } else if (adMobReady()) {
        choice = AdNetwork::AdMob;
    } else {
        std::vector<AdNetwork> others;
        for (AdNetwork n : list)
            if (n != AdNetwork::AdMob) others.push_back(n);
        if (!others.empty()) {
            const int count = static_cast<int>(others.size());
            // The upper bound has to be exclusive, as the number drawn is used directly as an
            // index into `others`.
            int drawn = networkDraws.Range(0, count);
            // Compares a list position with a network id, as it always has: one extra draw.
            if (drawn == static_cast<int>(previous)) drawn = networkDraws.Range(0, count);
            AdNetwork n = others[static_cast<std::size_t>(drawn)];
            // The swap does not look at the list, so TapJoy can be chosen here even when the scene
            // did not list it.
            if (n == AdNetwork::OvadoAds && !underCap) n = AdNetwork::TapJoy;
            choice = IsReady(rewarded, n) ? n : AdNetwork::None;
        }
    }
    // None is recorded as well, so a failed choice also replaces the previous network.
    previous = choice;
    return choice;
}

// ---- Daily cap ---------------------------------------------------------------------------------

bool AdDisplayer::CanShowOvadoAds_Interstitial() {
    return LoadCount(DAY_ONCE_OVADOADS_INTERSTITIAL_VIEW_COUNT_KEY) < kOvadoAdsCapPlusOne;
}

bool AdDisplayer::CanShowOvadoAds_Rewared() {
    return LoadCount(DAY_ONCE_OVADOADS_REWARED_VIEW_COUNT_KEY) < kOvadoAdsCapPlusOne;
}

void AdDisplayer::Increase_OvadoADS_InterstitialCount() {
    SaveCount(DAY_ONCE_OVADOADS_INTERSTITIAL_VIEW_COUNT_KEY, LoadCount(DAY_ONCE_OVADOADS_INTERSTITIAL_VIEW_COUNT_KEY) + 1);
}

void AdDisplayer::Increase_OvadoADS_RewaredCount() {
    SaveCount(DAY_ONCE_OVADOADS_REWARED_VIEW_COUNT_KEY, LoadCount(DAY_ONCE_OVADOADS_REWARED_VIEW_COUNT_KEY) + 1);
}

// Starts the daily counts anew once 24 full hours have passed since the stored time, not at
// midnight. Reset at 20:00, a start at 09:00 the next day is 13 hours later and changes nothing;
// one at 21:00 is 25 hours later, clears both counts and makes 21:00 the new reference.
void AdDisplayer::CheckDayOnce() {
    SavedGameManager* store = SavedGameManager::Instance();
    if (!store) return;
    const DateTime now = Clock::Now();
    std::string stored = store->LoadPlayerPrefsString(DAY_ONCE_CALL_FUNCTION_KEY, "");
    // On the first start the date just written is parsed again below, gives a difference of about
    // zero and leaves through the wholeDays test.
    if (stored.empty()) {
        stored = DayText(now);
        store->SavePlayerPrefsString(DAY_ONCE_CALL_FUNCTION_KEY, stored, true);
    }
    DateTime last;
    if (!ParseDayText(stored, last)) {
        // Text this class did not write (a damaged record): today starts the count.
        store->SavePlayerPrefsString(DAY_ONCE_CALL_FUNCTION_KEY, DayText(now), false);
        return;
    }
    const double days = (now.ToUnixSeconds() - last.ToUnixSeconds()) / 86400.0;
    // Truncation goes towards zero, so both 0.9 and -0.9 days give 0 and leave date and counts
    // alone. A clock moved back by less than a day is thus tolerated.
    const auto wholeDays = static_cast<long long>(std::trunc(days));
    if (days < -1) {
        // A reset date more than a day ahead comes from a clock set back; waiting
        // for it would keep today's counts for as long as the clock was moved.
        store->SavePlayerPrefsString(DAY_ONCE_CALL_FUNCTION_KEY, DayText(now), false);
        return;
    }
    if (wholeDays <= 0) return;
    // The date moves together with the counts; left at the old day, it would make every later
    // start clear them again.
    store->SavePlayerPrefsString(DAY_ONCE_CALL_FUNCTION_KEY, DayText(now), false);
    store->SavePlayerPrefsInt(DAY_ONCE_OVADOADS_INTERSTITIAL_VIEW_COUNT_KEY, 0, false);
    store->SavePlayerPrefsInt(DAY_ONCE_OVADOADS_REWARED_VIEW_COUNT_KEY, 0, false);
    PlayerPrefs::Save();
    store->WriteSavedGame();
}

// Padding each field makes the text the 19 characters ParseDayText insists on: month 3, day 7 at
// 9:05:03 starts with "03/07/" and ends with "09:05:03".
std::string AdDisplayer::DayText(DateTime local) {
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", local.month(), local.day(), local.year(), local.hour(),
                       local.minute(), local.second());
}

bool AdDisplayer::ParseDayText(std::string_view text, DateTime& local) {
    // MM/dd/yyyy HH:mm:ss: 19 characters, separators at fixed places.
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return false;
    auto part = [&](std::size_t at, std::size_t len, int& out) {
        auto [ptr, ec] = std::from_chars(text.data() + at, text.data() + at + len, out);
        // The number must fill its whole field: from "7x" it reads 7 but stops one character
        // short, so the text is refused.
        return ec == std::errc() && ptr == text.data() + at + len;
    };
    int month, day, year, hour, minute, second;
    if (!part(0, 2, month) || !part(3, 2, day) || !part(6, 4, year) || !part(11, 2, hour) || !part(14, 2, minute) ||
        !part(17, 2, second))
        return false;
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1 || hour > 23 || minute > 59 || second > 59)
        return false;
    // Written only once all checks have passed, so `local` is untouched when the result is false.
    local = DateTime::FromCivil(year, month, day, hour, minute, second, DateTimeKind::Local);
    return true;
}

}  // namespace zorvik
