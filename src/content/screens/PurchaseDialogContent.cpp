/*
 * Builds the purchase confirmation on a canvas of its own and links it to a PurchaseDialog
 * component kept on a separate screen holder. Both buttons report to that component, which also
 * receives the product and price texts and the panel itself.
 */
#include "content/screens/PurchaseDialogContent.h"

#include "content/ScreenBlocks.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIFactory.h"
#include "ui/UIManager.h"
#include "ui/screens/PurchaseDialog.h"

namespace zorvik {

using namespace palette;

PurchaseDialog& BuildPurchaseDialog(UIManager& ui) {
    PurchaseDialog& purchase = ScreenHolder(ui, "PurchaseDialog").AddComponent<PurchaseDialog>();
    // Over the store and the ads: the store asks while everything else waits.
    Transform* root = &UIFactory::CreateCanvas("PurchaseCanvas", 26).transform();
    // Dialog sets this to the parent for the contents, so it must run before the labels and
    // buttons are added.
    Transform* p = nullptr;
    GameObject& dialog = Dialog(root, "PurchaseUI", {880, 900}, p);
    Label(p, "Caption", "CONFIRM PURCHASE", 62, kTop, {0, -80}, {820, 100}, kGold);
    // This text and the price start blank, so they need filling before the panel is shown.
    purchase.productText = Label(p, "PurchaseProduct", "", 60, kCentre, {0, 190}, {820, 90});
    purchase.priceText = Label(p, "PurchasePrice", "", 80, kCentre, {0, 80}, {820, 110}, kGold);
    Label(p, "TestStore", "Test store: no money is taken.", 42, kCentre, {0, -30}, {820, 70});
    Action(p, "CancelButton", "CANCEL", kBottom, {-200, 110}, {360, 150}, kPlain, purchase, &PurchaseDialog::OnCancel);
    Action(p, "BuyButton", "BUY", kBottom, {200, 110}, {360, 150}, kGo, purchase, &PurchaseDialog::OnBuy);
    dialog.SetActive(false);
    purchase.purchaseUI = dialog;
    ui.purchase = purchase;
    return purchase;
}

}  // namespace zorvik
