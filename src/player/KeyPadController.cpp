/*
 * Keeps the pad's icons, badges and jump-up layout in step with the stock, and turns presses into
 * events. Counts arrive through Show or the item manager's event, and both go through Refresh,
 * which stores the number that the item handlers later check. Keyboard and gamepad shortcuts run
 * those same handlers from Update. Show also drives the animator, with IsForward remembering which
 * layout was last asked for.
 */
#include "player/KeyPadController.h"

#include <charconv>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/kit/SoundManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "world/ItemManager.h"

namespace zorvik {

KeyPadController::KeyPadController() {
    Expose("OnUpJump", &KeyPadController::OnUpJump);
    Expose("OnUseItem_Magnet", &KeyPadController::OnUseItem_Magnet);
    Expose("OnUseItem_Shield", &KeyPadController::OnUseItem_Shield);
    Expose("ButtonClickSound", &KeyPadController::ButtonClickSound);
}

// A disabled pad misses count changes, which is why Show is handed both counts afresh.
void KeyPadController::OnEnable() { ItemManager::ItemUpdated.Add(this, &KeyPadController::OnItemUpdated); }

void KeyPadController::OnDisable() {
    ItemManager::ItemUpdated.Remove(this, &KeyPadController::OnItemUpdated);
    if (Animator* a = anim.Get()) {
        // The routine that switches the animator back on stops with the pad.
        a->SetEnabled(true);
        // An animator whose object goes inactive starts over in its default
        // layout (without the jump-up button), so the mark starts over with it.
        if (!gameObject().activeInHierarchy()) IsForward = false;
    }
}

void KeyPadController::OnItemUpdated(ItemType type, int count) {
    if (type == ItemType::Shield)
        Refresh(shieldImg.Get(), shiledText.Get(), count, _shieldCnt);
    else if (type == ItemType::Magnet)
        Refresh(magnetImg.Get(), magnetText.Get(), count, _magnetCnt);
}

void KeyPadController::Refresh(Image* icon, Text* label, int count, int& shown) {
    // Stored before the null checks, so the item handlers have the right stock even when an icon
    // or label is absent.
    shown = count;
    bool stocked = count > 0;
    if (icon) icon->SetColor(stocked ? Color::white() : emptyTint);
    if (!label) return;
    // The badge, not only the tint, tells an empty stock.
    if (Transform* badge = label->transform().parent()) {
        GameObject& b = badge->gameObject();
        if (b.activeSelf() != stocked) b.SetActive(stocked);
    }
    // The label keeps its old number here, hidden along with its badge.
    if (!stocked) return;
    // A 32-bit int needs at most 11 characters, sign included, so the conversion fits. It writes
    // no terminating zero, hence the explicit length below.
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, count).ptr;
    label->SetText(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void KeyPadController::Show(int magnetCnt, int shieldCnt, bool IsJumpUp) {
    // The object must be active before the coroutine below is started on it.
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
    Refresh(magnetImg.Get(), magnetText.Get(), magnetCnt, _magnetCnt);
    Refresh(shieldImg.Get(), shiledText.Get(), shieldCnt, _shieldCnt);
    Animator* a = anim.Get();
    if (IsJumpUp) {
        // The trigger fires only on a change of layout: a second Show with the button already out
        // leaves it in place.
        if (!IsForward && a) a->SetTrigger("Foward");
        IsForward = true;
    } else {
        if (!a) return;
        if (IsForward) a->SetTrigger("Reverse");
        IsForward = false;
    }
    if (!a) return;
    // The animator rests until the next frame, when CRRestartAnimator switches it back on. A
    // second Show in the same frame replaces the waiting routine, so only one restart is pending.
    a->SetEnabled(false);
    StopCoroutine("CRRestartAnimator");
    StartCoroutine(CRRestartAnimator(), "CRRestartAnimator");
}

Routine KeyPadController::CRRestartAnimator() {
    co_await NextFrame();
    if (Animator* a = anim.Get()) a->SetEnabled(true);
}

void KeyPadController::Hide() {
    if (gameObject().activeSelf()) gameObject().SetActive(false);
}

void KeyPadController::OnUpJump() {
    if (KeypadUpJump.Count() > 0) KeypadUpJump.Invoke();
}

// The count is not lowered here; it changes when OnItemUpdated or Show brings a new one.
void KeyPadController::OnUseItem_Magnet() {
    if (KeypadUseItem.Count() > 0 && _magnetCnt > 0) KeypadUseItem.Invoke(ItemType::Magnet);
}

void KeyPadController::OnUseItem_Shield() {
    if (KeypadUseItem.Count() > 0 && _shieldCnt > 0) KeypadUseItem.Invoke(ItemType::Shield);
}

void KeyPadController::ButtonClickSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->tick, true, 1);
}

void KeyPadController::Update() {
    // M and S (the shoulder buttons on a gamepad) press the item buttons.
    auto press = [this](const Ref<Button>& button, void (KeyPadController::*handler)()) {
        // A shortcut works only while its button is visible and interactable. The click sounds
        // before the stock is checked, so an empty item still clicks.
        Button* b = button.Get();
        if (!b || !b->gameObject().activeInHierarchy() || !b->IsInteractable()) return;
        ButtonClickSound();
        (this->*handler)();
    };
    if (Input::GetKeyDown(KeyCode::M) || Input::GetButtonDown(GamepadButton::LeftShoulder))
        press(magnetBtn, &KeyPadController::OnUseItem_Magnet);
    if (Input::GetKeyDown(KeyCode::S) || Input::GetButtonDown(GamepadButton::RightShoulder))
        press(shieldBtn, &KeyPadController::OnUseItem_Shield);
}

}  // namespace zorvik
