/*
 * The start menu's objects are switched in groups for each phase of the game, and the map selector
 * is run from here. While the game is in Prepare, Update keeps the price, the selector's size and
 * its key input current. The methods that show a map card record it in settled_, which
 * StartPressed reads to decide what a press does. shownPrice_ and fittedFor_ remember what was
 * last written or measured, so those steps are skipped until something changes.
 */
#include "ui/screens/StartScreen.h"

#include <algorithm>
#include <cmath>

#include "flow/GameManager.h"
#include "foundation/GameUtils.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/kit/InAppPurchaser.h"
#include "platform/kit/PremiumFeatures.h"
#include "platform/services/Advertising.h"
#include "platform/ui/Button.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Model3DImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SnapScrollView.h"
#include "platform/ui/Text.h"
#include "progression/Character.h"
#include "progression/CharacterManager.h"
#include "ui/screens/ScreenToggles.h"
#include "world/AppSettings.h"
#include "world/ConditionController.h"
#include "world/MapController.h"
#include "world/LevelManager.h"
#include "world/MapInfo.h"

namespace zorvik {

using namespace screens;

void StartScreen::Reset(bool premiumFeatures) {
    // This group stays hidden until ShowForStart brings it back. The next one follows
    // premiumFeatures alone, and ShowForStart leaves it as it is.
    for (const Ref<GameObject>* o : {&mapSelector, &retryMenuButtons, &achievementButton, &characterSelectionBtn})
        Show(*o, false);
    for (const Ref<GameObject>* o : {&leaderboardBtn, &iapPurchaseBtn, &CouponBtn, &savedGamesBtn})
        Show(*o, premiumFeatures);
}

void StartScreen::ShowForStart() {
    // The remove-ads button is only ever hidden here; showing it is left to Update, which also
    // waits for the preparation to end.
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
    // This test also protects ShowPrice and SelectorUncovered, which use gameManager without
    // checking it.
    if (!gameManager || gameManager->gameState() != GameState::Prepare) return;
    ShowPrice();
    FitSelector();
    StepSelector();
    if (Advertising::IsAdRemoved())
        Show(bottomRemoveADS, false);
    else if (Shown(retryMenuButtons) && gameManager->IsPrepareGame)
        Show(bottomRemoveADS, true);
}

// Rewritten only when the price changes: the line is read every frame before a run.
void StartScreen::ShowPrice() {
    // A free entry counts as a price of 0, so it gets the same wording as an insertCoin of 0.
    int price = gameManager->IsEntryFree() ? 0 : gameManager->insertCoin;
    if (price == shownPrice_) return;
    shownPrice_ = price;
    Write(priceText, price == 0 ? std::string("free run") : GameUtils::CommaText(price) + " coins a run");
    Write(consumableText, price == 0 ? std::string("free") : "x " + GameUtils::CommaText(price));
}

// A short screen (a tablet's 3:4) leaves less room between the service buttons and
// the character button than the selector takes: it shrinks evenly to the room there
// is, so nothing of it lies over the buttons below. Measured only when the screen changes.
void StartScreen::FitSelector() {
    Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    // Leaving here does not store the screen size, so a reference missing now is looked for again
    // on the next frame.
    if (screen == fittedFor_ || !mapSelector || !iapPurchaseBtn || !characterSelectionBtn) return;
    RectTransform* selector = RectTransform::Of(*mapSelector);
    RectTransform* above = RectTransform::Of(*iapPurchaseBtn);
    RectTransform* below = RectTransform::Of(*characterSelectionBtn);
    const Transform* parent = selector ? selector->transform().parent() : nullptr;
    const RectTransform* frame = parent ? RectTransform::Of(parent->gameObject()) : nullptr;
    if (!selector || !above || !below || !frame) return;
    // Stored only once all the rects are found, for the same reason.
    fittedFor_ = screen;
    // World rects are divided by the parent's scale to get the units the selector is laid out in:
    // a gap of 300 at a scale of 1.5 is a room of 200.
    float unit = std::abs(frame->worldScale().y);
    if (unit <= 0) return;
    Rect a = above->worldRect(), b = below->worldRect();
    // Screen rows run either way; the gap is what lies between the two rows.
    float room = std::max(b.yMin() - a.yMax(), a.yMin() - b.yMax()) / unit;
    // The upper limit of 1 means the selector only shrinks. Half its height in room gives 0.5,
    // unless kSmallestSelector is larger.
    float scale = std::clamp(room / kSelectorHeight, kSmallestSelector, 1.0f);
    selector->transform().SetLocalScale({scale, scale, 1});
    // The arrows take the inverse scale to cancel the selector's and keep their size: at 0.8 they
    // get 1.25, and the product is 1.
    for (const Ref<GameObject>& arrow : mapArrows)
        if (arrow) arrow->transform().SetLocalScale({1 / scale, 1 / scale, 1});
}

void StartScreen::StepSelector() {
    bool left = Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetButtonDown(GamepadButton::LeftShoulder) ||
                Input::GetButtonDown(GamepadButton::DPadLeft);
    bool right = Input::GetKeyDown(KeyCode::RightArrow) || Input::GetButtonDown(GamepadButton::RightShoulder) ||
                 Input::GetButtonDown(GamepadButton::DPadRight);
    // The cheap key tests come first, so the raycast runs only on a press. mapController has to be
    // tested before SelectorUncovered, which uses it unchecked.
    if (!(left || right) || !mapController || !SelectorUncovered()) return;
    if (left) mapController->OnLeft();
    if (right) mapController->OnRight();
}

// The keys move the selector only where a finger could: shown, and under no dialog.
bool StartScreen::SelectorUncovered() {
    if (!mapSelector || !mapSelector->activeInHierarchy() || !gameManager->IsPrepareGame) return false;
    const SnapScrollView* view = mapController->rect.Get();
    const RectTransform* area = view ? view->GetComponent<RectTransform>() : nullptr;
    if (!area) return false;
    Rect r = area->worldRect();
    // The ray goes through the middle of the scroll view, and the front hit must be the view or
    // something inside it. A dialog lying over that point would be hit first and so blocks the
    // keys.
    GraphicRaycaster::RaycastAll({r.x + r.width / 2, r.y + r.height / 2}, hits_);
    return !hits_.empty() && hits_.front().gameObject &&
           hits_.front().gameObject->transform().IsChildOf(view->transform());
}

StartScreen::StartPress StartScreen::StartPressed() const {
    // Without a selector there is no card to choose, so a press starts the run.
    if (!mapController || !mapController->rect) return StartPress::Run;
    if (settled_ == MapType::Developer) return StartPress::OpenDeveloper;
    LevelManager* levels = gameManager ? gameManager->levelManager.Get() : nullptr;
    // A run needs the settled card to be the level manager's current map. Another card leads back
    // to the field instead, and so does a missing level manager.
    return levels && settled_ == levels->currentMapType ? StartPress::Run : StartPress::BackToField;
}

void StartScreen::ShowFieldCard() {
    LevelManager* levels = gameManager ? gameManager->levelManager.Get() : nullptr;
    MapController* selector = mapController.Get();
    if (!levels || !selector || !selector->rect) return;
    int card = selector->IndexOf(levels->currentMapType);
    // A negative index means the selector has no card for the current map, and it then stays where
    // it is.
    if (card >= 0) selector->rect->ScrollToIndex(card);
}

void StartScreen::PurchaseRemoveAds() {
    if (InAppPurchaser* purchaser = InAppPurchaser::Instance()) purchaser->PurchaseRemoveAds();
}

bool StartScreen::ShowUnlockConditions(MapType map) {
    LevelManager* levels = gameManager ? gameManager->levelManager.Get() : nullptr;
    ConditionController* conditions = conditionController.Get();
    // With both parts present, the condition controller fills in the card and its answer is
    // returned. Otherwise the app settings decide, and without those the map counts as locked.
    if (levels && conditions) return conditions->InItControl(*levels, map);
    return AppSettings::Current() && AppSettings::Current()->IsUnLock(map);
}

void StartScreen::ShowOpenMapCard(MapType map, bool showPrice) {
    LevelManager* levels = gameManager ? gameManager->levelManager.Get() : nullptr;
    const MapInfo* info = levels ? levels->GetMap(map) : nullptr;
    ShowOf(map_chapterText, info != nullptr);
    if (info) Write(map_chapterText, info->title);
    Show(unlockObj, false);
    Show(consumable, showPrice);
    shownPrice_ = -1;  // the price line and the badge are written afresh
    // Outside Prepare the price is not written here; the reset value above makes the next Update
    // in Prepare write it.
    if (gameManager && gameManager->gameState() == GameState::Prepare) ShowPrice();
    Show(tapToStart, true);
    Write(tapToStartText, map == MapType::Developer ? "TAP THE CARD: A WORD FROM US" : "TAP THE CARD TO PLAY");
    settled_ = map;
}

void StartScreen::ShowLockedMapCard(MapType map) {
    Show(consumable, false);
    Show(tapToStart, false);
    ShowOf(map_chapterText, false);
    LevelManager* levels = gameManager ? gameManager->levelManager.Get() : nullptr;
    if (const MapInfo* info = levels ? levels->GetMap(map) : nullptr)
        Write(unlockRewardCntText, "x " + GameUtils::CommaText(info->reward_quarn));
    Show(unlockObj, true);
    // A locked card is recorded as well, so a press on it is judged by this map and not by the
    // card shown before.
    settled_ = map;
}

void StartScreen::ShowOtherGameCard() {
    for (const Ref<GameObject>* o : {&consumable, &tapToStart, &unlockObj}) Show(*o, false);
    ShowOf(map_chapterText, false);
    // Max stands for a card that is none of the maps, so StartPressed does not take the previous
    // card as still settled.
    settled_ = MapType::Max;
}

void StartScreen::ShowCharacterPicture() {
    Model3DImage* image = characterPicture.Get();
    CharacterManager* catalogue = CharacterManager::Instance();
    // A model already loaded is kept, so repeated calls from ShowForStart do not load it again.
    if (!image || !catalogue || image->model()) return;
    GameObject* model = catalogue->GetCharacterPrefabByCharacterName(CharacterManager::CurrentCharacterName());
    // The model is dereferenced only after a Character was found on it; without one the picture
    // stays empty.
    if (const Character* c = CharacterOf(model))
        // Closer than the character's own framing: the button's picture is small.
        image->LoadModel(*model, c->rotation, {c->targetOffsetX, c->targetOffsetY}, c->cameraFOV, c->cameraDisatance * 0.6f);
}

void StartScreen::ShowCharacterSelectionScene() {
    // The scene is asked for first, so the button does nothing in a world that lacks it.
    if (World::Current().HasScene("CharacterSelection")) World::Current().LoadScene("CharacterSelection");
}

}  // namespace zorvik
