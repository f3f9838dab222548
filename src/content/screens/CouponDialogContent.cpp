/*
 * Builds the coupon dialog and leaves it hidden. The CouponDialog component sits on a holder from
 * ScreenHolder, apart from the panel, and gets the field, the message line and the panel through
 * its members. REDEEM calls its OnConfirm and CLOSE its Hide, while ui.coupon gives the manager
 * the way to it.
 */
#include "content/screens/CouponDialogContent.h"

#include "content/ScreenBlocks.h"
#include "platform/anim/Animator.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UIFactory.h"
#include "ui/UIManager.h"
#include "ui/screens/CouponDialog.h"

namespace zorvik {

using namespace palette;

CouponDialog& BuildCouponDialog(Transform* root, UIManager& ui) {
    CouponDialog& coupon = ScreenHolder(ui, "CouponDialog").AddComponent<CouponDialog>();
    Transform* p = nullptr;
    GameObject& dialog = Dialog(root, "CouponUI", {880, 900}, p);
    Label(p, "Caption", "COUPON", 70, kTop, {0, -80}, {800, 100}, kGold);
    Label(p, "Hint", "Type the code you were given", 40, kTop, {0, -170}, {800, 60});
    InputField& field = UIFactory::CreateInputField(p, "CouponInput", "CODE", {700, 130});
    Place(RT(field), kCentre, {0, 90}, {700, 130});
    field.SetCharacterLimit(32);
    coupon.couponinput = field;
    Action(p, "RedeemButton", "REDEEM", kCentre, {0, -80}, {520, 150}, kGo, coupon, &CouponDialog::OnConfirm);
    Text& message = Label(p, "CouponMsg", "", 44, kCentre, {0, -220}, {820, 120});
    message.gameObject().AddComponent<Animator>().SetController(PulseController("CouponText", 1.12f, 0.4f));
    message.gameObject().SetActive(false);
    coupon.couponMsg = message;
    BacksOut(Action(p, "CloseButton", "CLOSE", kBottom, {0, 95}, {480, 140}, kPlain, coupon, &CouponDialog::Hide));
    // Switches off the panel with its children; the component its buttons call is on the holder,
    // not in here.
    dialog.SetActive(false);
    coupon.couponUI = dialog;
    coupon.uiManager = ui;
    ui.coupon = coupon;
    return coupon;
}

}  // namespace zorvik
