/*
 * Simulates ad networks with timers and random draws instead of real requests. Configure fills one
 * shared static state and starts the loads; Tick then counts them down and moves the running show
 * on. Show uses up a ready ad, and the show ends through End, reached from Tick when its time is
 * up or from Skip. End starts the next load and then raises the event, so without regular Tick
 * calls nothing becomes ready and no show runs out.
 */
#include "platform/services/Advertising.h"

#include <string_view>

#include "platform/prefs/PlayerPrefs.h"

namespace zorvik {

Advertising::State Advertising::state_;
namespace {

// Read in both directions, by id and by name. A network missing here would be named "None" and
// could not be found by its name.
constexpr std::pair<AdNetwork, const char*> kNames[] = {
    {AdNetwork::None, "None"},
    {AdNetwork::AdColony, "AdColony"},
    {AdNetwork::AdMob, "AdMob"},
    {AdNetwork::AppLovin, "AppLovin"},
    {AdNetwork::AudienceNetwork, "AudienceNetwork"},
    {AdNetwork::Chartboost, "Chartboost"},
    {AdNetwork::FairBid, "FairBid"},
    {AdNetwork::IronSource, "IronSource"},
    {AdNetwork::MoPub, "MoPub"},
    {AdNetwork::TapJoy, "TapJoy"},
    {AdNetwork::OvadoAds, "OvadoAds"},
};

std::size_t KindIndex(AdKind kind) { return kind == AdKind::Interstitial ? 0 : 1; }

}  // namespace

const char* AdNetworkName(AdNetwork network) {
    for (const auto& [id, name] : kNames)
        if (id == network) return name;
    return "None";
}

// The comparison is exact, including case: "AdMob" is found, "admob" gives None.
AdNetwork AdNetworkFromName(std::string_view name) {
    for (const auto& [id, n] : kNames)
        if (name == n) return id;
    return AdNetwork::None;
}

// The settings arrive by value, so they survive the Reset that clears the stored ones. Reset does
// not touch the random state; it is set here, and the same seed repeats the same fill draws.
void Advertising::Configure(AdSettings settings, std::uint64_t seed) {
    Reset();
    state_.settings = std::move(settings);
    state_.random = seed * 2 + 1;
    for (const AdNetworkSettings& s : state_.settings.networks) {
        // Of two entries for one network the first counts. The reference taken below must not
        // outlive this pass, since the next emplace_back may move the networks.
        if (s.network == AdNetwork::None || Find(s.network)) continue;
        Network& n = state_.networks.emplace_back();
        n.settings = s;
        StartLoad(n, AdKind::Interstitial);
        StartLoad(n, AdKind::Rewarded);
    }
}

// Drops a running show without raising an event. Listeners and the stored ad removal stay as they
// are.
void Advertising::Reset() {
    state_.settings = AdSettings{};
    state_.networks.clear();
    state_.showing = false;
    state_.show = AdShow{};
    // A new engine numbers its shows from the first again: what a screen picks by the
    // show's number must not depend on the shows of an engine before it.
    state_.nextShowId = 1;
    state_.bannerShown = false;
    state_.bannerPosition = BannerAdPosition::Bottom;
}

// Points into the vector, so the result is good only until the next Configure or Reset. Null for a
// network that was not configured.
Advertising::Network* Advertising::Find(AdNetwork network) {
    for (Network& n : state_.networks)
        if (n.settings.network == network) return &n;
    return nullptr;
}

bool Advertising::IsReady(AdKind kind, AdNetwork network) {
    const Network* n = Find(network);
    return n && n->slot[KindIndex(kind)].ready;
}

bool Advertising::IsInterstitialAdReady(AdNetwork network, AdPlacement) { return IsReady(AdKind::Interstitial, network); }
bool Advertising::IsRewardedAdReady(AdNetwork network, AdPlacement) { return IsReady(AdKind::Rewarded, network); }
void Advertising::ShowInterstitialAd(AdNetwork network, AdPlacement) { Show(AdKind::Interstitial, network); }
void Advertising::ShowRewardedAd(AdNetwork network, AdPlacement) { Show(AdKind::Rewarded, network); }

// A refused request is dropped silently: nothing is queued and no event follows.
void Advertising::Show(AdKind kind, AdNetwork network) {
    // One ad at a time, and only one that has loaded.
    if (state_.showing || !IsReady(kind, network)) return;
    Network& n = *Find(network);
    n.slot[KindIndex(kind)].ready = false;
    state_.show = AdShow{kind, network, 0, state_.settings.showSeconds, state_.settings.skipAfterSeconds,
                         state_.nextShowId++};
    state_.showing = true;
}

bool Advertising::Skip() {
    if (!state_.showing || !state_.show.CanSkip()) return false;
    End(true);
    return true;
}

void Advertising::End(bool skipped) {
    // A copy, because a listener that starts the next show overwrites state_.show while this one
    // is still being reported.
    const AdShow ended = state_.show;
    state_.showing = false;
    if (Network* n = Find(ended.network)) StartLoad(*n, ended.kind);
    // The show is over before anyone hears of it, so a listener may show the next ad.
    if (ended.kind == AdKind::Interstitial)
        InterstitialAdCompleted.Invoke(ended.network, AdPlacement::Default);
    else if (skipped)
        RewardedAdSkipped.Invoke(ended.network, AdPlacement::Default);
    else
        RewardedAdCompleted.Invoke(ended.network, AdPlacement::Default);
}

void Advertising::Tick(float unscaledSeconds) {
    if (unscaledSeconds < 0) unscaledSeconds = 0;
    for (Network& n : state_.networks) {
        for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded}) {
            Slot& slot = n.slot[KindIndex(kind)];
            if (slot.ready) continue;
            // With loadSeconds 2 and ticks of 0.5 the fourth tick reaches 0 and draws. Time beyond
            // zero is not carried into a retry, which waits the full loadSeconds again.
            slot.loadLeft -= unscaledSeconds;
            if (slot.loadLeft > 0) continue;
            // The draw is below 1 and never negative, so a fillRate of 1 fills at the first draw
            // and 0 never does.
            if (NextRandom() < n.settings.fillRate)
                slot.ready = true;
            else
                StartLoad(n, kind);  // no fill: the network tries again
        }
    }
    // Comes after the loop because End runs listeners, and one that calls Configure would replace
    // the networks while they are being walked.
    if (state_.showing) {
        state_.show.elapsed += unscaledSeconds;
        if (state_.show.elapsed >= state_.show.length) End(false);
    }
}

void Advertising::StartLoad(Network& network, AdKind kind) {
    Slot& slot = network.slot[KindIndex(kind)];
    slot.ready = false;
    slot.loadLeft = network.settings.loadSeconds;
}

// A small generator of its own (splitmix64), uniform in [0, 1).
float Advertising::NextRandom() {
    // The state moves by a fixed step and only the copy in z is mixed, so the sequence depends on
    // nothing but the starting value.
    std::uint64_t z = (state_.random += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    // Keeps the top 24 bits, which a float holds exactly. The largest result is 16777215/16777216;
    // more bits could round up to 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ULL << 24);
}

void Advertising::ShowBannerAd(BannerAdPosition position, BannerAdSize) {
    state_.bannerPosition = position;
    state_.bannerShown = true;
}

void Advertising::HideBannerAd() { state_.bannerShown = false; }

// A missing key reads as 0, and only the value 1 counts as removed.
bool Advertising::IsAdRemoved() { return PlayerPrefs::GetInt(kAdsRemovedKey, 0) == 1; }

// Saves at once rather than waiting for a later save, then takes down the banner. A show already
// running goes on.
void Advertising::RemoveAds() {
    PlayerPrefs::SetInt(kAdsRemovedKey, 1);
    PlayerPrefs::Save();
    HideBannerAd();
}

void Advertising::ResetRemoveAds() {
    PlayerPrefs::DeleteKey(kAdsRemovedKey);
    PlayerPrefs::Save();
}

}  // namespace zorvik
