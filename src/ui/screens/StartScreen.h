#pragma once
// StartScreen: what the player sees before a run: the map selector with the
// chapter title, the entry price and the tap hint of the card it settled on, the
// start and settings buttons, the store, coupon, remove-ads and leaderboard
// buttons, and the panel that tells what opens a locked map. The reward buttons
// are RewardButtons'. The Left/Right keys and the gamepad's shoulders step the
// selector while the start screen is up.

#include "platform/core/Behaviour.h"
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/ui/CanvasRenderList.h"
#include "world/MapType.h"

namespace zorvik {

class Button;
class ConditionController;
class MapController;
class Model3DImage;
class GameManager;
class GameObject;
class Text;

class StartScreen : public Behaviour {
    ZV_COMPONENT(StartScreen)
public:
    // ---- Set in the scene (any may be missing) ----
    Ref<GameManager> gameManager;
    Ref<GameObject> mapSelector, retryMenuButtons, achievementButton, characterSelectionBtn;
    Ref<GameObject> bottomRemoveADS, leaderboardBtn, iapPurchaseBtn, CouponBtn, savedGamesBtn;
    // The unlock panel.
    Ref<ConditionController> conditionController;
    Ref<GameObject> unlockObj;
    Ref<Text> unlockRewardCntText;
    Ref<Model3DImage> characterPicture;  // the chosen character, on the character button
    // The start button's price line: what the next run costs, "free" when it is.
    Ref<Text> priceText;
    Ref<Button> startButton;
    // The settled card's caption, its entry price ("x 10") and the hint to tap it.
    Ref<MapController> mapController;
    Ref<GameObject> tapToStart, consumable;
    // The selector's arrows keep a finger's size when a short screen shrinks the selector.
    std::vector<Ref<GameObject>> mapArrows;
    Ref<Text> map_chapterText, consumableText, tapToStartText;

    // The room the selector takes between the service buttons and the character
    // button, in reference units, and the least it shrinks to where there is less.
    static constexpr float kSelectorHeight = 530;
    static constexpr float kSmallestSelector = 0.5f;

    // ---- What the switchboard asks of it ----
    // The store, leaderboard, coupon and cloud buttons exist only with premium features.
    void Reset(bool premiumFeatures);
    void ShowForStart();
    void ShowForRun();
    void ShowForGameOver();

    // The condition rows of the map the selector settled on; true when it is open
    // (no rows). The panel itself follows from ShowOpenMapCard / ShowLockedMapCard.
    bool ShowUnlockConditions(MapType map);
    // The selector settled on an open map: its title, the entry price when a run
    // on it costs one, the tap hint; the unlock panel hidden.
    void ShowOpenMapCard(MapType map, bool showPrice);
    // ... on a locked map: the unlock panel with the coins it pays when opened.
    void ShowLockedMapCard(MapType map);
    // ... on another game's card: none of the map's texts.
    void ShowOtherGameCard();

    // What START does for the settled card: play the map behind the selector, open
    // the developer's panel for its card, or, on a locked map's or another game's
    // card, bring the selector back to the card of the map behind it (a run is
    // played only on an open map, and the keyboard's Enter always has START).
    enum class StartPress { Run, OpenDeveloper, BackToField };
    StartPress StartPressed() const;
    void ShowFieldCard();
    // The character button's picture of the chosen character.
    void ShowCharacterPicture();

    // ---- Buttons ----
    void ShowCharacterSelectionScene();
    void PurchaseRemoveAds();

protected:
    void Update() override;

private:
    void ShowPrice();
    void StepSelector();
    void FitSelector();
    bool SelectorUncovered();
    MapType settled_ = MapType::Max;  // the settled card's map; Max for another game's card
    int shownPrice_ = -1;  // what the price line says: 0 free, else the coins
    Vector2 fittedFor_{-1, -1};  // the screen size the selector was last fitted to
    std::vector<RaycastResult> hits_;  // reused by the cover check
};

}  // namespace zorvik
