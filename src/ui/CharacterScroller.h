#pragma once
// CharacterScroller: the character screen's carousel of models. It shows one
// category's characters in a row in front of the scene's camera, the current
// character centred, locked ones drawn in the lock colour without emission; a
// swipe or the arrow buttons move it and it snaps to the nearest character, which
// turns slowly. Every frame it shows the wallet and, for the centred character,
// the ready label, the unlock-by-achievement marker or the price; its buttons
// follow the centred character (select, unlock, or the locked button).

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Geometry.h"
#include "progression/CategoryType.h"

namespace zorvik {

class Character;
class CharacterCategory;
class GameObject;
class Text;
class Transform;

class CharacterScroller : public Behaviour {
    ZV_COMPONENT(CharacterScroller)
public:
    static constexpr const char* kShortageMessage = "<color=red>Quarn is not enough !!</color>";

    // ---- Set in the scene (any may be missing) ----
    Ref<Transform> carousel;  // the models' parent, in front of the camera
    Ref<Text> walletText, nameText, priceText, messageText;
    Ref<GameObject> readyLabel, achievementMarker, priceObj;
    Ref<GameObject> selectButton, unlockButton, lockedButton;
    // ---- The scroller's own settings ----
    Color lockColor = Color::Hex(0x1E2436);
    float spacing = 0.85f;       // world units between neighbours
    float sideScale = 0.55f;     // neighbours' size beside the centred one
    float turnSpeed = 40;        // degrees a second of the centred character
    float restTurn = 160;        // how the others stand: turned a little towards the centre
    float snapTime = 0.16f;
    float swipePixels = 40;      // a drag this long moves the carousel
    float messageSeconds = 1.6f;

    // Shows `type`'s characters with the current one centred; the tab shows the count.
    void ShowCategory(CategoryType type, CharacterCategory* tab);
    void Clear();
    void Next();
    void Previous();
    void ScrollTo(int index, bool animate = true);

    int centredIndex() const { return target_; }
    int modelCount() const { return static_cast<int>(models_.size()); }
    CategoryType category() const { return category_; }
    Character* CentredCharacter() const;
    GameObject* ModelAt(int index) const;

    // ---- Buttons ----
    void OnClickUnlock();
    void OnClickSelect();
    void OnClickLocked();
    void OnClickBack();
    // An achievement reward unlocked `name` while the screen is open.
    void OnCharacterUnlocked(const std::string& name);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Rebuild(int index);
    void Layout();
    void RefreshCount();
    void RefreshCentred(bool force);
    void ShowMessage(const std::string& text);
    void HandleSwipe();

    CategoryType category_ = CategoryType::Cube;
    Ref<CharacterCategory> tab_;
    std::vector<Ref<GameObject>> templates_;
    std::vector<Ref<GameObject>> models_;
    float scroll_ = 0;       // the centred position, in characters
    float velocity_ = 0;
    float turn_ = 0;         // the centred character's own turn, degrees
    int target_ = 0;
    int shownIndex_ = -1;    // the centred character the labels and buttons were set for
    int shownCoins_ = -1;
    bool shownUnlocked_ = false;
    bool dragging_ = false;
    float dragStartX_ = 0, dragStartScroll_ = 0;
    float messageUntil_ = 0;
};

}  // namespace zorvik
