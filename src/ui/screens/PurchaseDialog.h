#pragma once
// PurchaseDialog: the test store's confirmation. While the purchasing service
// waits for an answer it shows the product and its price and says that no money
// is taken; Buy confirms, Cancel changes nothing. A finished purchase shows the
// shop's success line.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace zorvik {

class GameObject;
class Text;

class PurchaseDialog : public Behaviour {
    ZV_COMPONENT(PurchaseDialog)
public:
    // ---- Set in the scene ----
    Ref<GameObject> purchaseUI;
    Ref<Text> productText, priceText;

    // ---- Buttons ----
    void OnBuy();
    void OnCancel();

protected:
    void Update() override;
};

}  // namespace zorvik
