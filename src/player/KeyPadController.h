#pragma once
// KeyPadController: the in-run button pad. The jump-up button asks the player
// for a hop in place; the magnet and shield buttons show how many of each the
// player holds (greyed, without a count badge, when none) and ask the player to
// use one. Presses go out as class-wide events, so the pad knows nothing of the
// player. The jump-up button slides in or out with the pad's animator
// (triggers "Foward" and "Reverse") as levels with and without bullets come.

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Geometry.h"
#include "world/ItemType.h"

namespace zorvik {

class Animator;
class Button;
class Image;
class Text;

class KeyPadController : public Behaviour {
    ZV_COMPONENT(KeyPadController)
public:
    KeyPadController();

    // The jump-up button was pressed.
    static inline Event<> KeypadUpJump;
    // An item button was pressed with that item in stock.
    static inline Event<ItemType> KeypadUseItem;

    // ---- Set in the scene ----
    Ref<Button> magnetBtn;
    Ref<Image> magnetImg;
    Ref<Text> magnetText;  // its parent is the count badge
    Ref<Button> shieldBtn;
    Ref<Image> shieldImg;
    Ref<Text> shiledText;  // its parent is the count badge
    Ref<Animator> anim;    // may be absent
    Color emptyTint{0.42f, 0.42f, 0.45f, 1};

    void Show(int magnetCnt, int shieldCnt, bool IsJumpUp);
    void Hide();

    // ---- Button handlers ----
    void OnUpJump();
    void OnUseItem_Magnet();
    void OnUseItem_Shield();
    void ButtonClickSound();

    // The item-count event of the item manager.
    void OnItemUpdated(ItemType type, int count);

    int magnetCount() const { return _magnetCnt; }
    int shieldCount() const { return _shieldCnt; }
    bool isForward() const { return IsForward; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Refresh(Image* icon, Text* label, int count, int& shown);
    Routine CRRestartAnimator();

    int _magnetCnt = 0;
    int _shieldCnt = 0;
    bool IsForward = false;
};

}  // namespace zorvik
