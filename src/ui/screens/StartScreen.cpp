#include "ui/screens/StartScreen.h"

#include "flow/GameManager.h"
#include "foundation/GameUtils.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "ui/screens/ScreenToggles.h"
#include "world/ConditionController.h"
#include "world/LevelManager.h"
#include "world/MapInfo.h"

namespace zorvik {

using namespace screens;

void StartScreen::OnEnable() { GameManager::MapSelected.Add(this, &StartScreen::ShowUnlockConditions); }

void StartScreen::OnDisable() { GameManager::MapSelected.Remove(this, &StartScreen::ShowUnlockConditions); }

void StartScreen::Reset(bool premiumFeatures) {
    for (const Ref<GameObject>* o :
         {&mapSelector, &retryMenuButtons, &achievementButton, &dailyRewardBtn, &gameRewardBtn, &watchForCoinsBtn})
        Show(*o, false);
    for (const Ref<GameObject>* o : {&leaderboardBtn, &iapPurchaseBtn, &CouponBtn, &savedGamesBtn})
        Show(*o, premiumFeatures);
}

void StartScreen::ShowForStart() {
    Show(bottomRemoveADS, false);  // ads are never shown in this build
    for (const Ref<GameObject>* o : {&mapSelector, &retryMenuButtons, &achievementButton}) Show(*o, true);
    // The character screen does not exist yet: its button stays hidden rather than dead.
    Show(characterSelectionBtn, false);
    if (GameManager::GameCount() == 0) ShowDailyRewardBtn();
}

void StartScreen::ShowForRun() {
    for (const Ref<GameObject>* o : {&mapSelector, &retryMenuButtons, &achievementButton, &dailyRewardBtn,
                                     &gameRewardBtn, &watchForCoinsBtn, &bottomRemoveADS})
        Show(*o, false);
}

void StartScreen::ShowForGameOver() {
    for (const Ref<GameObject>* o : {&mapSelector, &bottomRemoveADS, &watchForCoinsBtn}) Show(*o, false);
    ShowDailyRewardBtn();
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

void StartScreen::ShowDailyRewardBtn() {
    // The daily reward timer belongs to the rewards; without it the button stays hidden.
}

void StartScreen::ShowCharacterSelectionScene() {
    if (World::Current().HasScene("CharacterSelection")) World::Current().LoadScene("CharacterSelection");
}

}  // namespace zorvik
