#include "content/screens/MapSelectorContent.h"

#include <memory>

#include "content/GameContent.h"
#include "content/MapPreviews.h"
#include "content/PicturePainter.h"
#include "content/ScreenBlocks.h"
#include "flow/GameManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/SnapScrollView.h"
#include "platform/ui/UIFactory.h"
#include "ui/UIManager.h"
#include "ui/screens/StartScreen.h"
#include "world/MapController.h"

namespace zorvik {
namespace {

using namespace palette;

constexpr Vector2 kCard{MapPreviews::kWidth, MapPreviews::kHeight};
constexpr float kTitleBand = 74;     // the title band along a card's bottom
constexpr Vector2 kRibbon{260, 48};  // another game's "MORE GAMES" ribbon, across its card's top
constexpr float kRibbonGap = 6;      // between the ribbon and the card's top edge
constexpr float kSideScale = 0.78f;  // of the cards beside the centred one

// A padlock: a rounded body and the shackle's arch over it.
Sprite Padlock() {
    static const Sprite sprite = [] {
        constexpr int n = 96;
        auto tex = std::make_shared<Texture2D>(n, n);
        PicturePainter::Canvas c{*tex};
        const Color gold = Color::Hex(0xFFD54A), dark = Color::Hex(0x8A6A12);
        for (float t = 3.14159f; t <= 6.2832f; t += 0.02f)
            c.Disc(48 + 22 * std::cos(t), 46 + 24 * std::sin(t), 6, Color::Hex(0xE8ECF4));
        c.Line(26, 46, 26, 52, 12, Color::Hex(0xE8ECF4));
        c.Line(70, 46, 70, 52, 12, Color::Hex(0xE8ECF4));
        c.Quad({16, 48}, {80, 48}, {80, 90}, {16, 90}, gold);
        c.Disc(48, 64, 7, dark);
        c.Line(48, 64, 48, 80, 6, dark);
        tex->Apply();
        return Sprite::Whole(tex);
    }();
    return sprite;
}

// A map card: the map's picture (given by the selector) with its title on a band
// along the bottom, and over it, for a locked map, a dimmed veil with a padlock.
GameObject& MapCardTemplate(Transform* templates) {
    Image& card = UIFactory::CreateImage(templates, "MapCard", Color::white(), kCard);
    Transform* c = &card.transform();
    Image& band = UIFactory::CreateImage(c, "Band", Color{0, 0, 0, 0.55f}, {kCard.x, kTitleBand});
    Place(RT(band), {0.5f, 0}, {0, kTitleBand / 2}, {kCard.x, kTitleBand});
    band.SetRaycastTarget(false);
    Label(c, "Title", "", 50, {0.5f, 0}, {0, 38}, {kCard.x - 20, 70});
    // Over the picture, not the title band: the name stays readable.
    Image& veil = UIFactory::CreateImage(c, "Lock", Color{0.02f, 0.03f, 0.08f, 0.62f}, kCard);
    RT(veil).SetAnchors({0, kTitleBand / kCard.y}, {1, 1});
    RT(veil).SetSizeDelta({0, 0});
    veil.SetRaycastTarget(false);
    // In a corner: the settled locked card shows what opens it over the middle.
    Image& padlock = UIFactory::CreateImage(&veil.transform(), "Padlock", Color::white(), {52, 52});
    Place(RT(padlock), {0, 1}, {32, -32}, {52, 52});
    padlock.SetSprite(Padlock());
    padlock.SetRaycastTarget(false);
    veil.gameObject().SetActive(false);
    return card.gameObject();
}

// Another game's card: its picture on a pivot, a "MORE GAMES" ribbon and the game's name.
GameObject& MoreGameCardTemplate(Transform* templates) {
    Image& card = UIFactory::CreateImage(templates, "MoreGameCard", Color::Hex(0x0E1424), kCard);
    card.SetCornerRadius(24);
    GameObject& game = UIFactory::CreateUIObject("Game", &card.transform());
    RT(game).Stretch();
    Image& picture = UIFactory::CreateImage(&game.transform(), "ImagePivot", Color::white(), kCard);
    Place(RT(picture), kCentre, {0, 0}, kCard);
    picture.SetRaycastTarget(false);
    Image& ribbon = UIFactory::CreateImage(&game.transform(), "Ribbon", kAction, kRibbon);
    Place(RT(ribbon), {0.5f, 1}, {0, -kRibbonGap}, kRibbon, {0.5f, 1});
    ribbon.SetCornerRadius(20);
    ribbon.SetRaycastTarget(false);
    Label(&ribbon.transform(), "Caption", "MORE GAMES", 34, kCentre, {0, 0}, kRibbon, kInk, false);
    Image& band = UIFactory::CreateImage(&game.transform(), "Band", Color{0, 0, 0, 0.55f}, {kCard.x, kTitleBand});
    Place(RT(band), {0.5f, 0}, {0, kTitleBand / 2}, {kCard.x, kTitleBand});
    band.SetRaycastTarget(false);
    Label(&game.transform(), "Title", "", 46, {0.5f, 0}, {0, 38}, {kCard.x - 20, 70});
    return card.gameObject();
}

}  // namespace

void BuildMapSelector(Transform* root, UIManager& ui, StartScreen& start) {
    MapPreviews::Register(GameContent::catalogue(), GameContent::looks());

    // Between the service buttons and the cloud-save lines.
    GameObject& selector = UIFactory::CreateUIObject("MapSelector", root);
    // As wide as the screen, so the arrows stay at its edges on a narrow one.
    RT(selector).SetAnchors({0, 1}, {1, 1});
    RT(selector).SetPivot({0.5f, 1});
    RT(selector).SetAnchoredPosition({0, -500});
    RT(selector).SetSizeDelta({0, 520});
    Transform* s = &selector.transform();
    start.mapSelector = selector;

    Text& chapter = Label(s, "MapChapterText", "", 62, kTop, {0, -36}, {900, 76}, kGold);
    start.map_chapterText = chapter;

    SnapScrollView& carousel = UIFactory::CreateCarousel(s, "MapCarousel", {1080, kCard.y + 30});
    Place(RT(carousel), kTop, {0, -76}, {1080, kCard.y + 30}, {0.5f, 1});
    carousel.GetComponent<Image>()->SetColor({0, 0, 0, 0});
    carousel.SetSpacing(kCard.x + 50);
    carousel.SetSideScale(kSideScale);
    carousel.SetSnapTime(0.12f);

    Transform& templates = RowTemplates(s, "MapCardTemplates").transform();
    // Always active, unlike the selector: the level manager finds it on its first frame.
    GameObject& holder = ScreenHolder(ui, "MapController");
    MapController& controller = holder.AddComponent<MapController>();
    controller.gameManager = ui.gameManager;
    controller.mapUIPrefabs = MapCardTemplate(&templates);
    controller.moreGamePrefab = MoreGameCardTemplate(&templates);
    controller.attachParent = carousel.content()->gameObject();
    controller.rect = carousel;
    carousel.onItemCentered().AddListener(&controller, &MapController::OnCardCentered);
    carousel.onItemTapped().AddListener(&controller, &MapController::OnCardTapped);
    start.mapController = controller;

    // Over the side cards, clear of the centred card and, between the ribbon along
    // a card's top and the title band along its bottom, of the side cards' texts,
    // which a narrow screen shows under the arrows.
    const Color arrow{0.91f, 0.93f, 0.96f, 0.7f};
    const float cardMiddle = -76 - (kCard.y + 30) / 2;
    const float clearTop = cardMiddle + (kCard.y / 2 - kRibbonGap - kRibbon.y) * kSideScale;
    const float clearBottom = cardMiddle - (kCard.y / 2 - kTitleBand) * kSideScale;
    const Vector2 arrowSize{130, 130};
    const float middle = (clearTop + clearBottom) / 2;
    Button& left = Action(s, "MapLeftButton", "<", {0, 1}, {6, middle}, arrowSize, arrow, controller,
                          &MapController::OnLeft);
    RT(left).SetPivot({0, 0.5f});
    Button& right = Action(s, "MapRightButton", ">", {1, 1}, {-6, middle}, arrowSize, arrow, controller,
                           &MapController::OnRight);
    RT(right).SetPivot({1, 0.5f});
    start.mapArrows = {left.gameObject(), right.gameObject()};

    // The entry price and the hint, side by side under the card.
    const float under = -76 - (kCard.y + 30) - 52;
    Image& price = UIFactory::CreateImage(s, "Consumable", Color{0.04f, 0.06f, 0.11f, 0.7f}, {230, 84});
    Place(RT(price), kTop, {-330, under}, {230, 84});
    price.SetCornerRadius(30);
    price.SetRaycastTarget(false);
    CoinBadge(&price.transform(), "CoinIcon", {0, 0.5f}, {46, 0}, 56);
    Text& priceText = Label(&price.transform(), "ConsumableText", "x 10", 48, kCentre, {34, 0}, {150, 70}, kGold);
    start.consumable = price.gameObject();
    start.consumableText = priceText;

    GameObject& hint = UIFactory::CreateUIObject("TapToStart", s);
    Place(RT(hint), kTop, {120, under}, {620, 84});
    Text& hintText = Label(&hint.transform(), "TapToStartText", "TAP THE CARD TO PLAY", 40, kCentre, {0, 0}, {620, 84});
    start.tapToStart = hint;
    start.tapToStartText = hintText;
    selector.SetActive(false);
}

}  // namespace zorvik
