#pragma once
// CouponDialog: the field a coupon code is typed into, its confirm button and the
// message line under it. A new code is redeemed, the cloud copy written, and the
// result told; a failed cloud save takes the coupon back so it can be entered again.

#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Geometry.h"

namespace zorvik {

class Animator;
class GameObject;
class InputField;
class Text;
class UIManager;

class CouponDialog : public Behaviour {
    ZV_COMPONENT(CouponDialog)
public:
    // ---- Set in the scene ----
    Ref<GameObject> couponUI;
    Ref<InputField> couponinput;
    Ref<Text> couponMsg;
    Ref<Animator> couponMsgAnimator;  // taken from couponMsg on the first frame
    Ref<UIManager> uiManager;         // the cloud save goes through its saved-game dialogs

    void Show();
    void Hide();
    void HideMessage();
    bool IsShown() const;

    // ---- Buttons ----
    void OnCoupon(std::string_view text);
    void OnConfirm();  // the confirm button: the field's text

protected:
    void Start() override;

private:
    void ShowCouponMessage(std::string_view text, Color color);
    Routine CRPlayCouponAnimator();
    // The cloud save's end; a plain function, so it finds the dialog and the code here.
    static void OnSaved(bool is_success);
    static inline Ref<CouponDialog> saving_;
    static inline std::string savingCode_;
};

}  // namespace zorvik
