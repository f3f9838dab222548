/*
 * Builds the start screen: the menu, the map selector, the panel shown for a locked map and a row
 * of service buttons. The builders share one StartScreen component and store in it the objects it
 * needs to show, hide or update. The order matters in one place: the unlock panel is built inside
 * the map selector, so the selector must come first. Buttons call either UIManager or StartScreen,
 * and UIManager receives the finished screen at the end.
 */
#include "content/screens/StartScreenContent.h"

#include "content/AchievementIcons.h"
#include "content/ScreenBlocks.h"
#include "content/screens/MapSelectorContent.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Model3DImage.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UIFactory.h"
#include "ui/UIManager.h"
#include "ui/screens/StartScreen.h"
#include "world/ConditionController.h"

namespace zorvik {
namespace {

using namespace palette;

void BuildMenu(Transform* root, UIManager& ui, StartScreen& start) {
    GameObject& menu = UIFactory::CreateUIObject("RetryMenuButtons", root);
    // The pivot is on the bottom edge, so the menu stands 150 above the bottom of the root and
    // reaches up to 570.
    Place(RT(menu), kBottom, {0, 150}, {900, 420}, {0.5f, 0});
    Transform* m = &menu.transform();
    Button& startBtn = Action(m, "StartButton", "START", kTop, {0, -105}, {680, 210}, kGo, ui, &UIManager::StartGame);
    start.startButton = startBtn;
    FirstFocus(startBtn);
    Text& label = *startBtn.transform().Find("Text")->gameObject().GetComponent<Text>();
    label.SetFontSize(80);
    // The button shows two lines: the caption takes the part from 35% up, the price the lowest
    // 40%. With a zero size delta each text fills exactly the area between its anchors, so both
    // follow the button's size.
    RT(label).SetAnchors({0, 0.35f}, {1, 1});
    RT(label).SetSizeDelta({0, 0});
    Text& price = UIFactory::CreateText(&startBtn.transform(), "Price", "10 coins a run", 36, kInk);
    RT(price).SetAnchors({0, 0}, {1, 0.4f});
    RT(price).SetSizeDelta({0, 0});
    price.SetRaycastTarget(false);
    start.priceText = price;
    Action(m, "SettingsButton", "SETTINGS", kBottom, {0, 75}, {480, 150}, kPlain, ui, &UIManager::ShowSettingsUI);
    start.retryMenuButtons = menu;

    // Beside the settings: a medal that opens the achievement list.
    Button& medal = ActionButton(root, "AchievementButton", "", kBottom, {-375, 225}, {170, 150}, kAction);
    // The medal is a child of the root and not of the menu, so hiding the menu does not hide it;
    // that is why its object is stored separately. It spans 150 to 300 in height, level with the
    // settings button.
    Image& icon = UIFactory::CreateImage(&medal.transform(), "Icon", Color::white(), {118, 118});
    icon.SetSprite(AchievementIcons::Achieved("crown"));
    icon.SetPreserveAspect(true);
    icon.SetRaycastTarget(false);
    // ActionButton is given no handler, so the tap is connected here.
    medal.onClick().AddListener(&ui, &UIManager::OnAcheivementUI);
    start.achievementButton = medal.gameObject();

    // Left of the daily reward, clear of the cloud-save lines above the start button.
    Button& chars = Action(root, "CharacterButton", "CHARACTERS", kBottom, {-250, 790}, {460, 140}, kPlain, start,
                           &StartScreen::ShowCharacterSelectionScene);
    start.characterSelectionBtn = chars.gameObject();
    // The chosen character turns beside the caption.
    if (Transform* caption = chars.transform().Find("Text")) {
        // The caption keeps the right 70% of the button, from x = 138 of 460, which leaves the
        // left side to the picture.
        RT(caption->gameObject()).SetAnchors({0.3f, 0}, {1, 1});
        RT(caption->gameObject()).SetSizeDelta({0, 0});
        caption->gameObject().GetComponent<Text>()->SetFontSize(40);
    }
    GameObject& picture = UIFactory::CreateUIObject("CharacterPicture", &chars.transform());
    Place(RT(picture), {0, 0.5f}, {80, 0}, {140, 140});
    picture.AddComponent<RawImage>().SetRaycastTarget(false);
    auto& image = picture.AddComponent<Model3DImage>();
    // The texture is square like the 140 by 140 picture box, so both have the same shape.
    image.textureWidth = image.textureHeight = 256;
    image.turnSpeed = 50;
    start.characterPicture = image;
}

// For a locked map: what opens it, over the settled card's dimmed picture, and
// the coins it pays once open, where an open map shows its price and hint.
void BuildUnlockPanel(Transform* selector, StartScreen& start) {
    // The templates are kept apart from the Conditions list, so its layout group does not place
    // them among the real rows.
    Transform& templates = RowTemplates(selector, "StartRowTemplates").transform();
    GameObject& panel = UIFactory::CreateUIObject("UnlockObj", selector);
    RT(panel).Stretch();
    Transform* p = &panel.transform();
    Label(p, "Caption", "LOCKED: TO OPEN IT", 30, kTop, {0, -138}, {400, 50}, kGold);

    GameObject& list = UIFactory::CreateUIObject("Conditions", p);
    Place(RT(list), kTop, {0, -170}, {460, 150}, {0.5f, 1});
    auto& column = list.AddComponent<VerticalLayoutGroup>();
    column.SetSpacing(10);
    column.SetChildAlignment(TextAnchor::UpperCenter);
    auto& conditions = list.AddComponent<ConditionController>();

    GameObject& mapRow = UIFactory::CreateUIObject("MapCondition", &templates);
    RT(mapRow).SetSizeDelta({460, 64});
    Text& mapTitle = Label(&mapRow.transform(), "MapTitle", "", 40, kCentre, {60, 0}, {330, 60});
    // With the pivot on its right edge the title ends at x = 60, and the score, with its pivot on
    // the left, starts at 70. The 10 between them stays the same however long the texts are.
    RT(mapTitle).SetPivot({1, 0.5f});
    mapTitle.SetAlignment(TextAnchor::MiddleRight);
    Text& mapScore = Label(&mapRow.transform(), "Score", "", 46, kCentre, {70, 0}, {160, 60});
    RT(mapScore).SetPivot({0, 0.5f});
    mapScore.SetAlignment(TextAnchor::MiddleLeft);
    conditions.mapConditionPrefab = mapRow;

    GameObject& block = UIFactory::CreateUIObject("ItemCondition", &templates);
    RT(block).SetSizeDelta({460, 72});
    auto& blockRow = block.AddComponent<HorizontalLayoutGroup>();
    blockRow.SetSpacing(20);
    blockRow.SetChildAlignment(TextAnchor::MiddleCenter);
    // Templates are nested here: an item condition is a block that has its own row template for
    // the single items. Two such rows of 180 and the gap of 20 take 380 of the block's 460.
    block.AddComponent<ItemConditionController>().ConditionPrefab = IconRow(&templates, "ItemRow", {180, 66}, 42);
    conditions.itemConditionPrefab = block;

    // Where an open map's price and hint stand: what opening this one pays.
    Label(p, "UnlockRewardCaption", "OPENING PAYS", 40, kTop, {-150, -458}, {360, 70});
    // The line reads from left to right without overlap: the caption ends at 30, the coin spans 42
    // to 98, and the amount starts at 100.
    CoinBadge(p, "CoinIcon", kTop, {70, -458}, 56);
    Text& reward = Label(p, "UnlockRewardCntText", "", 48, kTop, {210, -458}, {220, 70}, kGold);
    reward.SetAlignment(TextAnchor::MiddleLeft);
    panel.SetActive(false);
    start.conditionController = conditions;
    start.unlockObj = panel;
    start.unlockRewardCntText = reward;
}

// The store, the coupon and the ad removal, in a row under the best score.
void BuildServiceButtons(Transform* root, UIManager& ui, StartScreen& start) {
    start.CouponBtn =
        Action(root, "CouponButton", "COUPON", kTop, {-330, -420}, {300, 130}, kPlain, ui, &UIManager::ShowCouponUI)
            .gameObject();
    start.bottomRemoveADS = Action(root, "RemoveAdsButton", "NO ADS", kTop, {0, -420}, {300, 130}, kPlain, start,
                                   &StartScreen::PurchaseRemoveAds)
                                .gameObject();
    // Built hidden, unlike its two neighbours; the stored object lets StartScreen show it.
    start.bottomRemoveADS->SetActive(false);
    start.iapPurchaseBtn =
        Action(root, "StoreButton", "STORE", kTop, {330, -420}, {300, 130}, kAction, ui, &UIManager::ShowStoreUI)
            .gameObject();
}

}  // namespace

StartScreen& BuildStartScreen(Transform* root, UIManager& ui) {
    StartScreen& start = ScreenHolder(ui, "StartScreen").AddComponent<StartScreen>();
    // Read once, while building, so ui.gameManager has to be set before this function is called.
    start.gameManager = ui.gameManager;
    BuildMenu(root, ui, start);
    BuildMapSelector(root, ui, start);
    // Uses start.mapSelector at once, so it cannot move above BuildMapSelector.
    BuildUnlockPanel(&start.mapSelector->transform(), start);
    BuildServiceButtons(root, ui, start);
    ui.startScreen = start;
    return start;
}

}  // namespace zorvik
