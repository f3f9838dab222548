/*
 * Builds the store dialog and the templates for its product rows. StoreUIController, placed on the
 * dialog, gets the templates, the list to fill and the counters to refresh; the visible rows are
 * copies and are not made here. StorePanel and ShopMessages sit on holders of their own, outside
 * the dialog that is hidden at the end. Both are registered with UIManager, which the controller
 * also receives.
 */
#include "content/screens/StorePanelContent.h"

#include "content/ItemIcons.h"
#include "content/ScreenBlocks.h"
#include "platform/anim/Animator.h"
#include "platform/ui/FitToScreen.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Outline.h"
#include "platform/ui/UIFactory.h"
#include "ui/StoreUIController.h"
#include "ui/UIManager.h"
#include "ui/screens/ShopMessages.h"
#include "ui/screens/StorePanel.h"

namespace zorvik {
namespace {

using namespace palette;

// The size of a row; the offsets in ProductRow, Icon and Badge are chosen for it.
constexpr Vector2 kRow{840, 122};
const Color kRowFace = Color::Hex(0x26324C);

// A product row: a picture or a figure on the left, a caption, and the buy button
// on the right ("Button" with its "PriceString").
GameObject& ProductRow(Transform* templates, std::string name, std::string_view caption, Color buttonColor,
                       std::string_view price) {
    Image& row = UIFactory::CreateImage(templates, std::move(name), kRowFace, kRow);
    row.SetCornerRadius(26);
    // The row's face ignores taps, so in a row the buy button is what reacts.
    row.SetRaycastTarget(false);
    Text& title = Label(&row.transform(), "Caption", caption, 46, {0, 0.5f}, {150, 0}, {420, 100});
    // The pivot on the left edge makes 150 the start of the caption. An icon ends at 123 and a
    // badge at 140, so either one fits before it.
    RT(title).SetPivot({0, 0.5f});
    title.SetAlignment(TextAnchor::MiddleLeft);
    Button& buy = ActionButton(&row.transform(), "Button", "", {1, 0.5f}, {-150, 0}, {270, 100}, buttonColor);
    // The built-in label is switched off because PriceString takes its place in the middle of the
    // button.
    buy.transform().Find("Text")->gameObject().SetActive(false);
    auto& edge = buy.gameObject().AddComponent<Outline>();
    edge.SetEffectColor(Color::white());
    edge.SetEffectDistance({4, -4});
    Text& priceText = Label(&buy.transform(), "PriceString", price, 48, kCentre, {0, 0}, {260, 96}, kInk, false);
    (void)priceText;
    return row.gameObject();
}

// Takes the same spot as Badge, centred 75 from the left edge, so a row gets one or the other.
void Icon(GameObject& row, const Sprite& sprite) {
    Image& icon = UIFactory::CreateImage(&row.transform(), "Icon", Color::white(), {96, 96});
    Place(RT(icon), {0, 0.5f}, {75, 0}, {96, 96});
    icon.SetSprite(sprite);
    icon.SetPreserveAspect(true);
    icon.SetRaycastTarget(false);
}

void Badge(GameObject& row, std::string_view text, Color color) {
    Text& t = Label(&row.transform(), "Badge", text, 44, {0, 0.5f}, {75, 0}, {130, 100}, color);
    (void)t;
}

}  // namespace

StorePanel& BuildStorePanel(Transform* root, UIManager& ui) {
    StorePanel& store = ScreenHolder(ui, "StorePanel").AddComponent<StorePanel>();
    ShopMessages& messages = ScreenHolder(ui, "ShopMessages").AddComponent<ShopMessages>();
    Transform* p = nullptr;
    GameObject& panel = Dialog(root, "StoreUI", {900, 1300}, p);
    // The tallest dialog: in a short or landscape window it shrinks to fit.
    GameObject& fit = UIFactory::CreateUIObject("Fit", &panel.transform());
    RT(fit).Stretch();
    // These numbers repeat the dialog size given above and have to change together with it.
    fit.AddComponent<FitToScreen>().content = {900, 1300};
    // The dialog's body moves under Fit, and p still points to it, so what is added to p from here
    // on shrinks with it.
    p->SetParent(&fit.transform(), false);
    Label(p, "Caption", "STORE", 76, kTop, {0, -70}, {800, 100}, kGold);

    // What the player holds, refreshed by the magnet and shield rows.
    Image& shieldIcon = UIFactory::CreateImage(p, "ShieldIcon", Color::white(), {70, 70});
    Place(RT(shieldIcon), kTop, {-190, -165}, {70, 70});
    shieldIcon.SetSprite(ItemIcons::Shield());
    shieldIcon.SetRaycastTarget(false);
    Text& shields = Label(p, "ShieldCnt", "0", 48, kTop, {-100, -165}, {100, 70});
    Image& magnetIcon = UIFactory::CreateImage(p, "MagnetIcon", Color::white(), {70, 70});
    Place(RT(magnetIcon), kTop, {90, -165}, {70, 70});
    magnetIcon.SetSprite(ItemIcons::Magnet());
    magnetIcon.SetRaycastTarget(false);
    Text& magnets = Label(p, "MagnetCnt", "0", 48, kTop, {180, -165}, {100, 70});

    GameObject& list = UIFactory::CreateUIObject("Products", p);
    Place(RT(list), kTop, {0, -220}, {kRow.x, 7 * (kRow.y + 12)}, {0.5f, 1});
    auto& column = list.AddComponent<VerticalLayoutGroup>();
    // Rows follow each other at 122 + 12 = 134 from top to top.
    column.SetSpacing(12);
    column.SetChildAlignment(TextAnchor::UpperCenter);

    Text& line = Label(p, "EnoughMsg", "", 50, kBottom, {0, 215}, {840, 80});
    // The message line pulses through its animator and starts hidden. ShopMessages gets both the
    // text, to set the words, and the object, to switch it on and off.
    line.gameObject().AddComponent<Animator>().SetController(PulseController("ErrorMsg", 1.15f, 0.4f));
    line.gameObject().SetActive(false);
    messages.enoughMsg = line;
    messages.enoughMsgObj = line.gameObject();
    BacksOut(Action(p, "CloseButton", "CLOSE", kBottom, {-200, 95}, {380, 140}, kPlain, store, &StorePanel::Hide));
    // What was bought once (the ad removal) comes back after a wipe or on a new device.
    Action(p, "RestoreButton", "RESTORE", kBottom, {200, 95}, {380, 140}, kPlain, ui, &UIManager::RestorePurchase);

    // The rows the controller copies on its first frame.
    Transform* templates = &RowTemplates(p, "StoreRowTemplates").transform();
    // Each template is stored in its own controller field below, so the order in which they are
    // made here does not decide the order in the list.
    GameObject& ads = ProductRow(templates, "AdsPack", "FREE QUARN", kGo, "WATCH");
    Badge(ads, "AD", kGold);
    GameObject& magnet = ProductRow(templates, "MagnetPack", "MAGNET", kAction, "30");
    Icon(magnet, ItemIcons::Magnet());
    GameObject& shield = ProductRow(templates, "ShieldPack", "SHIELD", kAction, "30");
    Icon(shield, ItemIcons::Shield());
    GameObject& coins = ProductRow(templates, "CoinPack", "QUARN", kGold, "");
    // The coin row has two lines on the left: the value goes to -26, and the caption ProductRow
    // had centred is raised to 24. That caption is found by name and used unchecked, so the name
    // "Caption" must stay the same in both places.
    Text& value = Label(&coins.transform(), "CoinValue", "", 42, {0, 0.5f}, {150, -26}, {420, 60}, kGold);
    RT(value).SetPivot({0, 0.5f});
    value.SetAlignment(TextAnchor::MiddleLeft);
    RT(*coins.transform().Find("Caption")->gameObject().GetComponent<Text>()).SetAnchoredPosition({150, 24});
    Badge(coins, "$", kGold);

    // The fields below must all be filled before the controller's first frame, when it copies the
    // templates; doing it in this same call ensures that.
    auto& controller = panel.AddComponent<StoreUIController>();
    controller.adsPackPrefab = ads;
    controller.magnetPackPrefab = magnet;
    controller.shieldPackPrefab = shield;
    controller.coinPackPrefab = coins;
    controller.productList = list.transform();
    controller.magnetCnt = magnets;
    controller.shieldCnt = shields;
    controller.uiMgr = ui;

    panel.SetActive(false);
    store.storeUI = panel;
    ui.store = store;
    ui.shopMessages = messages;
    return store;
}

}  // namespace zorvik
