#pragma once
// The in-app purchaser: the coin packs and the ad removal the game sells for real
// money, through the phone's purchasing service (InAppPurchasing). It credits what
// was bought itself once the store confirms: a coin pack's coins go to the coin
// wallet, the ad removal to the ad services; then the stored values are flushed and
// the cloud copy written. Restoring brings the ad removal back after a wipe.
// One instance, kept across scene loads; a later one destroys its own object.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"
#include "platform/services/InAppPurchasing.h"

namespace zorvik {

struct CoinPack {
    std::string productName;
    int coinValue = 0;
    std::string priceString;
};

class InAppPurchaser : public Behaviour {
    ZV_COMPONENT(InAppPurchaser)
public:
    // ---- Set in the scene (from content/store.json) ----
    std::vector<CoinPack> coinPacks;
    std::string removeAdsProductName;
    std::string removeAdsPriceString;

    // Raised after a purchase was credited, and after a failed or cancelled one.
    static inline Event<const std::string&> PurchaseSucceeded;               // product
    static inline Event<const std::string&, const std::string&> PurchaseFailed;  // product, reason

    static InAppPurchaser* Instance() { return instance_.Get(); }

    void Purchase(std::string_view productName);
    void PurchaseRemoveAds() { Purchase(removeAdsProductName); }
    void RestorePurchase() { InAppPurchasing::RestorePurchases(); }
    const CoinPack* FindCoinPack(std::string_view productName) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPurchaseCompleted(const IAPProduct& product);
    void OnPurchaseFailed(const IAPProduct& product, const std::string& reason);
    bool IsLive() const { return instance_.Is(*this); }

    static inline SingleInstance<InAppPurchaser> instance_;
};

}  // namespace zorvik
