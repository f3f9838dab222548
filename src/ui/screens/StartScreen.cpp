#include "ui/screens/StartScreen.h"

#include "flow/GameManager.h"
#include "foundation/GameUtils.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kit/InAppPurchaser.h"
#include "platform/kit/PremiumFeatures.h"
#include "platform/services/Advertising.h"
#include "platform/ui/Model3DImage.h"
#include "platform/ui/Text.h"
#include "progression/Character.h"
#include "progression/CharacterManager.h"
#include "ui/screens/ScreenToggles.h"
#include "world/ConditionController.h"
#include "world/LevelManager.h"
#include "world/MapInfo.h"

namespace zorvik {

using namespace screens;

void StartScreen::OnEnable() { GameManager::MapSelected.Add(this, &StartScreen::ShowUnlockConditions); }

void StartScreen::OnDisable() { GameManager::MapSelected.Remove(this, &StartScreen::ShowUnlockConditions); }

void StartScreen::Reset(bool premiumFeatures) {
    for (const Ref<GameObject>* o : {&mapSelector, &retryMenuButtons, &achievementButton, &characterSelectionBtn})
        Show(*o, false);
    for (const Ref<GameObject>* o : {&leaderboardBtn, &iapPurchaseBtn, &CouponBtn, &savedGamesBtn})
        Show(*o, premiumFeatures);
}

void StartScreen::ShowForStart() {
    if (Advertising::IsAdRemoved()) Show(bottomRemoveADS, false);
    for (const Ref<GameObject>* o : {&mapSelector, &retryMenuButtons, &achievementButton, &characterSelectionBtn})
        Show(*o, true);
    ShowCharacterPicture();
}

void StartScreen::ShowForRun() {
    // The service buttons wait for the run's end: a tap during it is a hop.
    for (const Ref<GameObject>* o : {&mapSelector, &retryMenuButtons, &achievementButton, &characterSelectionBtn,
                                     &bottomRemoveADS, &leaderboardBtn, &iapPurchaseBtn, &CouponBtn, &savedGamesBtn})
        Show(*o, false);
}

void StartScreen::ShowForGameOver() {
    for (const Ref<GameObject>* o : {&mapSelector, &bottomRemoveADS}) Show(*o, false);
    for (const Ref<GameObject>* o : {&leaderboardBtn, &iapPurchaseBtn, &CouponBtn, &savedGamesBtn})
        Show(*o, PremiumFeatures::IsEnabled());
}

// Before a run the remove-ads button is offered until the ads are gone, once the
// preparation is over and its loading cover down.
void StartScreen::Update() {
    if (!gameManager || gameManager->gameState() != GameState::Prepare) return;
    ShowPrice();
    if (Advertising::IsAdRemoved())
        Show(bottomRemoveADS, false);
    else if (Shown(retryMenuButtons) && gameManager->IsPrepareGame)
        Show(bottomRemoveADS, true);
}

// Rewritten only when the price changes: the line is read every frame before a run.
void StartScreen::ShowPrice() {
    int price = gameManager->IsEntryFree() ? 0 : gameManager->insertCoin;
    if (price == shownPrice_) return;
    shownPrice_ = price;
    Write(priceText, price == 0 ? std::string("free run") : GameUtils::CommaText(price) + " coins a run");
}

void StartScreen::PurchaseRemoveAds() {
    if (InAppPurchaser* purchaser = InAppPurchaser::Instance()) purchaser->PurchaseRemoveAds();
}

void StartScreen::ShowUnlockConditions(MapType map) {
    LevelManager* levels = gameManager ? gameManager->levelManager.Get() : nullptr;
    ConditionController* conditions = conditionController.Get();
    if (!levels || !conditions) return;
    bool unlocked = conditions->InItControl(*levels, map);
    if (!unlocked)
        if (const MapInfo* info = levels->GetMap(map))
            Write(unlockRewardCntText, "x " + GameUtils::CommaText(info->reward_quarn));
    Show(unlockObj, !unlocked);
}

void StartScreen::ShowCharacterPicture() {
    Model3DImage* image = characterPicture.Get();
    CharacterManager* catalogue = CharacterManager::Instance();
    if (!image || !catalogue || image->model()) return;
    GameObject* model = catalogue->GetCharacterPrefabByCharacterName(CharacterManager::CurrentCharacterName());
    if (const Character* c = CharacterOf(model))
        // Closer than the character's own framing: the button's picture is small.
        image->LoadModel(*model, c->rotation, {c->targetOffsetX, c->targetOffsetY}, c->cameraFOV, c->cameraDisatance * 0.6f);
}

void StartScreen::ShowCharacterSelectionScene() {
    if (World::Current().HasScene("CharacterSelection")) World::Current().LoadScene("CharacterSelection");
}

}  // namespace zorvik
