/*
 * Purchase results from ItemManager become one line on the store. The handler picks success or
 * shortage, and both go through ShowShopMessage, which sets text and colour, shows the object and
 * plays its animation.
 */
#include "ui/screens/ShopMessages.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/kit/CoinManager.h"
#include "platform/ui/Text.h"
#include "ui/screens/ScreenToggles.h"

namespace zorvik {

// The event is static and not tied to this component's life, so OnDisable has to undo this
// subscription.
void ShopMessages::OnEnable() { ItemManager::OnPurchaseResult.Add(this, &ShopMessages::OnPurchaseResult); }

void ShopMessages::OnDisable() { ItemManager::OnPurchaseResult.Remove(this, &ShopMessages::OnPurchaseResult); }

void ShopMessages::OnPurchaseResult(PurchaseResult result, int coins) {
    if (result == PurchaseResult::Success) SuccessMsgInShop();
    else ErrorMsgInShop(coins);
}

void ShopMessages::Start() {
    if (Text* t = enoughMsg.Get(); t && !errorMsgAnimator) errorMsgAnimator = t->GetComponent<Animator>();
}

void ShopMessages::ErrorMsgInShop(int coin) {
    CoinManager* wallet = CoinManager::Instance();
    // A price equal to the wallet is no shortage: 100 coins for 100 hides the line, even after a
    // failed purchase. Without a wallet the message is shown.
    if (wallet && wallet->Coins() >= coin) {
        screens::Show(enoughMsgObj, false);
        return;
    }
    ShowShopMessage("Quarn is not enough !!", Color::red());
}

// A deep green: the plain one does not read on the light panel.
void ShopMessages::SuccessMsgInShop() { ShowShopMessage("Purchase Success !!", Color::Hex(0x1E9E3A)); }

void ShopMessages::ShowShopMessage(std::string_view message, Color color) {
    if (Text* t = enoughMsg.Get()) {
        t->SetText(message);
        t->SetColor(color);
    }
    screens::Show(enoughMsgObj, true);
    if (Animator* a = errorMsgAnimator.Get()) a->Play("ErrorMsg");
}

}  // namespace zorvik
