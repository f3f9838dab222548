#pragma once
// The economy's data files in content/: the coupon list (coupons.json), the
// products of the store (store.json) and the ad networks with the mediation lists
// (ads.json). Read once per process; the app objects take their fields from here.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kit/InAppPurchaser.h"
#include "platform/services/Advertising.h"
#include "progression/CouponManager.h"

namespace zorvik {

struct StoreProducts {
    std::vector<CoinPack> coinPacks;
    std::string removeAdsProductName;
    std::string removeAdsPriceString;
};

struct AdSchedule {
    AdSettings settings;
    std::vector<AdNetwork> interstitialMediations;
    std::vector<AdNetwork> rewardMediations;
    AdNetwork forceInterstitial = AdNetwork::None;
    AdNetwork forceRewarded = AdNetwork::None;
};

class EconomyContent {
public:
    // False, with a logged error, when a file is missing or broken.
    static bool Load(const std::string& contentDir, std::string* error = nullptr);
    static bool loaded() { return loaded_; }

    static const std::vector<CouponData>& coupons() { return coupons_; }
    static const StoreProducts& store() { return store_; }
    static const AdSchedule& ads() { return ads_; }

    // The files' parsers (nullopt, with `error`, for text that is not such a file).
    static std::optional<StoreProducts> ParseStore(std::string_view text, std::string* error = nullptr);
    static std::optional<AdSchedule> ParseAds(std::string_view text, std::string* error = nullptr);

private:
    static inline bool loaded_ = false;
    static inline std::vector<CouponData> coupons_;
    static inline StoreProducts store_;
    static inline AdSchedule ads_;
};

}  // namespace zorvik
