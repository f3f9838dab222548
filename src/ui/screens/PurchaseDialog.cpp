/*
 * Polls the purchasing service every frame and is visible exactly while a purchase is pending. The
 * buttons therefore only pass on the answer; the next Update hides the dialog once nothing is
 * pending.
 */
#include "ui/screens/PurchaseDialog.h"

#include "foundation/GameUtils.h"
#include "platform/core/GameObject.h"
#include "platform/kit/InAppPurchaser.h"
#include "platform/services/InAppPurchasing.h"
#include "platform/ui/Text.h"
#include "ui/screens/ScreenToggles.h"

namespace zorvik {

using namespace screens;

void PurchaseDialog::Update() {
    const IAPProduct* pending = InAppPurchasing::PendingPurchase();
    Show(purchaseUI, pending != nullptr);
    if (!pending) return;
    // The fallback wording, kept when no coin pack matches the pending product's name.
    std::string what = "Remove ads";
    if (InAppPurchaser* seller = InAppPurchaser::Instance())
        if (const CoinPack* pack = seller->FindCoinPack(pending->name))
            what = GameUtils::CommaText(pack->coinValue) + " Quarn coins";
    Write(productText, what);
    Write(priceText, pending->price);
}

void PurchaseDialog::OnBuy() { InAppPurchasing::ConfirmPurchase(); }
void PurchaseDialog::OnCancel() { InAppPurchasing::CancelPurchase(); }

}  // namespace zorvik
