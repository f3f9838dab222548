#pragma once
// ShopMessages: the line on the store that tells a shortage of coins in red or
// a purchase in green, with a short pulse each time it changes.

#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Geometry.h"
#include "world/ItemManager.h"

namespace zorvik {

class Animator;
class GameObject;
class Text;

class ShopMessages : public Behaviour {
    ZV_COMPONENT(ShopMessages)
public:
    // ---- Set in the scene ----
    Ref<Text> enoughMsg;
    Ref<GameObject> enoughMsgObj;
    Ref<Animator> errorMsgAnimator;  // taken from enoughMsg on the first frame

    // "Quarn is not enough !!" when the wallet holds fewer than `coin` coins; hidden otherwise.
    void ErrorMsgInShop(int coin);
    void SuccessMsgInShop();

    // ---- Event handlers ----
    void OnPurchaseResult(PurchaseResult result, int coins);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void ShowShopMessage(std::string_view message, Color color);
};

}  // namespace zorvik
