// Feeds arbitrary bytes to the economy's parsers: the coupon list, the store's
// products, the ad networks and the purchase receipts. Each either refuses the
// text with a reason or gives records that keep their rules, and the receipts
// read back what they write.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "content/EconomyContent.h"
#include "platform/services/InAppPurchasing.h"
#include "progression/CouponManager.h"

using namespace zorvik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string why;
    if (auto coupons = CouponManager::ParseCoupons(text, &why)) {
        for (const CouponData& c : *coupons)
            if (c.key.empty() || c.quarn_reward < 0 || CouponManager::Normalise(c.key) != c.key) std::abort();
    } else if (why.empty()) {
        std::abort();
    }
    why.clear();
    if (auto store = EconomyContent::ParseStore(text, &why)) {
        for (const CoinPack& p : store->coinPacks)
            if (p.productName.empty() || p.coinValue <= 0) std::abort();
    } else if (why.empty()) {
        std::abort();
    }
    why.clear();
    if (auto ads = EconomyContent::ParseAds(text, &why)) {
        for (const AdNetworkSettings& n : ads->settings.networks)
            if (n.network == AdNetwork::None || !(n.fillRate >= 0 && n.fillRate <= 1)) std::abort();
    } else if (why.empty()) {
        std::abort();
    }
    why.clear();
    if (auto receipts = InAppPurchasing::DecodeReceipts(text, &why)) {
        auto again = InAppPurchasing::DecodeReceipts(InAppPurchasing::EncodeReceipts(*receipts));
        if (!again || again->size() != receipts->size()) std::abort();
        for (std::size_t i = 0; i < receipts->size(); ++i)
            if ((*again)[i].product != (*receipts)[i].product || (*again)[i].time != (*receipts)[i].time) std::abort();
    } else if (why.empty()) {
        std::abort();
    }
    return 0;
}
