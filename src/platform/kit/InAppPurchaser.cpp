/*
 * Registers the scene's products with the purchasing service, passes purchase requests to it and
 * credits what its completion event reports. Purchase itself credits nothing: OnPurchaseCompleted
 * finds the product by name, applies it, flushes, and then raises PurchaseSucceeded. The service
 * must be initialized in Awake with the names used here for crediting.
 */
#include "platform/kit/InAppPurchaser.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kit/CoinManager.h"
#include "platform/kit/KitStorage.h"
#include "platform/services/Advertising.h"

namespace zorvik {

void InAppPurchaser::Awake() {
    if (!instance_.Claim(*this)) return;  // a duplicate on its way out
    std::vector<IAPProduct> products;
    for (const CoinPack& pack : coinPacks)
        products.push_back({pack.productName, IAPProductType::Consumable, pack.priceString});
    if (!removeAdsProductName.empty())
        products.push_back({removeAdsProductName, IAPProductType::NonConsumable, removeAdsPriceString});
    InAppPurchasing::Initialize(std::move(products));
}

// Awake must have claimed the instance first. A duplicate stays unsubscribed, as a second handler
// would credit the same purchase again.
void InAppPurchaser::OnEnable() {
    if (!IsLive()) return;
    InAppPurchasing::PurchaseCompleted.Add(this, &InAppPurchaser::OnPurchaseCompleted);
    InAppPurchasing::PurchaseFailed.Add(this, &InAppPurchaser::OnPurchaseFailed);
}

void InAppPurchaser::OnDisable() {
    InAppPurchasing::PurchaseCompleted.Remove(this, &InAppPurchaser::OnPurchaseCompleted);
    InAppPurchasing::PurchaseFailed.Remove(this, &InAppPurchaser::OnPurchaseFailed);
}

const CoinPack* InAppPurchaser::FindCoinPack(std::string_view productName) const {
    for (const CoinPack& pack : coinPacks)
        if (pack.productName == productName) return &pack;
    return nullptr;
}

void InAppPurchaser::Purchase(std::string_view productName) {
    if (productName.empty()) return;
    InAppPurchasing::Purchase(productName);
}

void InAppPurchaser::OnPurchaseCompleted(const IAPProduct& product) {
    if (const CoinPack* pack = FindCoinPack(product.name)) {
        if (CoinManager* wallet = CoinManager::Instance()) wallet->AddCoins(pack->coinValue);
    } else if (product.name == removeAdsProductName) {
        Advertising::RemoveAds();
    } else {
        // A product matching neither a pack nor the ad removal is neither flushed nor announced.
        return;
    }
    // AddCoins stores without a flush, so the flush is made here, before listeners hear of the
    // success.
    KitStorage::FlushWithCloudCopy();
    PurchaseSucceeded.Invoke(product.name);
}

void InAppPurchaser::OnPurchaseFailed(const IAPProduct& product, const std::string& reason) {
    PurchaseFailed.Invoke(product.name, reason);
}

}  // namespace zorvik
