/*
 * Takes a coupon code from the player, registers it and saves the game, and reports the result in
 * a coloured, animated line. OnCoupon asks the CouponManager about the code; a valid one is
 * inserted at once and then saved through the UIManager, which calls OnSaved at the end. OnSaved
 * takes the code back if the save failed. The dialog and code in progress are kept in saving_ and
 * savingCode_, because the completion brings only a bool.
 */
#include "ui/screens/CouponDialog.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "progression/CouponManager.h"
#include "progression/SavedGameManager.h"
#include "ui/UIManager.h"
#include "ui/screens/ScreenToggles.h"

namespace zorvik {

namespace {
const Color kGreen = Color::Hex(0x2FBF4F);
const Color kYellow = Color::Hex(0xFFD54A);
const Color kRed = Color::Hex(0xFF4A4A);
}  // namespace

void CouponDialog::Start() {
    // An animator set beforehand is kept; otherwise the one on the message text is used.
    if (Text* t = couponMsg.Get(); t && !couponMsgAnimator) couponMsgAnimator = t->GetComponent<Animator>();
}

// The screens:: prefix is needed: inside the class a bare Show would find this method.
void CouponDialog::Show() { screens::Show(couponUI, true); }

void CouponDialog::Hide() {
    HideMessage();
    screens::Show(couponUI, false);
}

void CouponDialog::HideMessage() { screens::ShowOf(couponMsg, false); }

bool CouponDialog::IsShown() const { return screens::Shown(couponUI); }

void CouponDialog::OnConfirm() { OnCoupon(couponinput ? couponinput->text() : std::string()); }

void CouponDialog::OnCoupon(std::string_view text) {
    CouponManager* coupons = CouponManager::Instance();
    int result = -1;
    if (coupons) coupons->HasCoupon(text, result);
    // Copied before the input is cleared, in case the view points into the input's own text.
    const std::string code(text);
    if (couponinput) couponinput->SetText("");
    switch (result) {
        case CouponResult::Valid: {
            coupons->InsertCoupon(code);
            // Set before the request, since OnSaved reads both, and the branch without a UIManager
            // or store calls it right here.
            saving_ = this;
            savingCode_ = code;
            UIManager* ui = uiManager.Get();
            SavedGameManager* store = SavedGameManager::Instance();
            if (!ui || !store) {
                OnSaved(false);
            } else if (store->IsOpenSavedGame()) {
                ui->RequestSavedGameSave(false, &CouponDialog::OnSaved);
            } else {
                ui->RequestSavedGameOpen(SavedGameRequestType::Save, false, &CouponDialog::OnSaved);
            }
            return;
        }
        case CouponResult::AlreadyRegistered:
            ShowCouponMessage("This coupon has already been registered", kYellow);
            return;
        case CouponResult::Unknown: ShowCouponMessage("The coupon number is incorrect.", kRed); return;
        case CouponResult::SignedOut:
            ShowCouponMessage("Please Login to\n<color=green>Google Play !</color>", kYellow);
            return;
        case CouponResult::Offline:
            ShowCouponMessage("Please check your internet\nconnection and try again.", kYellow);
            return;
        default: return;
    }
}

void CouponDialog::OnSaved(bool is_success) {
    CouponDialog* dialog = saving_.Get();
    const std::string code = std::move(savingCode_);
    saving_.Reset();
    // Comes before the dialog test, so a failed save takes the coupon back even when the dialog is
    // gone.
    if (!is_success)
        if (CouponManager* coupons = CouponManager::Instance()) coupons->ResetCoupon(code);
    if (!dialog) return;
    if (is_success)
        dialog->ShowCouponMessage("Congratulations.", kGreen);
    else
        dialog->ShowCouponMessage("Registration failed\nPlease try again.", kRed);
}

void CouponDialog::ShowCouponMessage(std::string_view text, Color color) {
    if (Text* t = couponMsg.Get()) {
        t->SetText(text);
        t->SetColor(color);
    }
    // A message that follows quickly restarts the animation instead of running two at once; both
    // calls must use the same name.
    StopCoroutine("CRPlayCouponAnimator");
    StartCoroutine(CRPlayCouponAnimator(), "CRPlayCouponAnimator");
}

Routine CouponDialog::CRPlayCouponAnimator() {
    // Hidden for one frame and shown again, so a line already on screen visibly starts over.
    screens::ShowOf(couponMsg, false);
    co_await NextFrame();
    screens::ShowOf(couponMsg, true);
    if (Animator* a = couponMsgAnimator.Get()) a->Play("CouponText");
}

}  // namespace zorvik
