#pragma once
// StartScreen: what the player sees before a run: the map selector, the start
// and settings buttons, the store, coupon, remove-ads and leaderboard buttons,
// and the panel that tells what opens the map the selector settled on. The
// reward buttons are RewardButtons'.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "world/MapType.h"

namespace zorvik {

class ConditionController;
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

    // ---- What the switchboard asks of it ----
    // The store, leaderboard, coupon and cloud buttons exist only with premium features.
    void Reset(bool premiumFeatures);
    void ShowForStart();
    void ShowForRun();
    void ShowForGameOver();

    // The unlock panel for the map the selector settled on: the condition rows
    // and the reward of a locked map; hidden for an open one.
    void ShowUnlockConditions(MapType map);
    // The character button's picture of the chosen character.
    void ShowCharacterPicture();

    // ---- Buttons ----
    void ShowCharacterSelectionScene();
    void PurchaseRemoveAds();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ShowPrice();
    int shownPrice_ = -1;  // what the price line says: 0 free, else the coins
};

}  // namespace zorvik
