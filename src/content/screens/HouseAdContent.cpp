/*
 * Builds the house ads on a canvas of their own: a banner strip at either edge and a full-screen
 * showcase, hidden at the start. Much of the text is left empty, and the parts are handed to the
 * HouseAdScreen component, which is also registered as ui.houseAds. The showcase is created after
 * the banners, so on the shared canvas it draws over them when both are on. SKIP calls the
 * component's OnSkip.
 */
#include "content/screens/HouseAdContent.h"

#include "content/ScreenBlocks.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Model3DImage.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UIFactory.h"
#include "ui/UIManager.h"
#include "ui/screens/HouseAdScreen.h"

namespace zorvik {
namespace {

using namespace palette;

GameObject& Banner(Transform* root, const char* name, bool top, Ref<Text>& line) {
    Image& strip = UIFactory::CreateImage(root, name, Color::Hex(0x0E1424), {0, kBannerHeight});
    RectTransform& rt = RT(strip);
    // Anchors and pivot lie on the same edge, so the strip grows inward from it by kBannerHeight.
    // The width comes from the anchors at 0 and 1; the size delta of 0 adds nothing to it.
    rt.SetAnchors({0, top ? 1.0f : 0.0f}, {1, top ? 1.0f : 0.0f});
    rt.SetPivot({0.5f, top ? 1.0f : 0.0f});
    rt.SetAnchoredPosition({0, 0});
    rt.SetSizeDelta({0, kBannerHeight});
    strip.SetRaycastTarget(true);  // the banner is not the field: a tap on it is not a hop
    Image& mark = UIFactory::CreateImage(&strip.transform(), "AdMark", kGold, {90, 56});
    Place(RT(mark), {0, 0.5f}, {70, 0}, {90, 56});
    mark.SetCornerRadius(12);
    mark.SetRaycastTarget(false);
    Label(&mark.transform(), "Text", "AD", 36, kCentre, {0, 0}, {90, 56}, kInk, false);
    Text& text = Label(&strip.transform(), "Line", "", 40, {0, 0.5f}, {140, 0}, {900, 100});
    // With the pivot on the left edge, 140 is where the text begins, past the mark, and not where
    // its box is centred.
    RT(text).SetPivot({0, 0.5f});
    text.SetAlignment(TextAnchor::MiddleLeft);
    line = text;
    strip.gameObject().SetActive(false);
    return strip.gameObject();
}

}  // namespace

HouseAdScreen& BuildHouseAds(UIManager& ui) {
    HouseAdScreen& ads = ScreenHolder(ui, "HouseAdScreen").AddComponent<HouseAdScreen>();
    // Over the screens and their dialogs, under the loading cover.
    Transform* root = &UIFactory::CreateCanvas("AdsCanvas", 25).transform();
    ads.bannerTop = Banner(root, "BannerTop", true, ads.bannerTopText);
    ads.bannerBottom = Banner(root, "BannerBottom", false, ads.bannerBottomText);

    GameObject& cover = Cover(root, "HouseAdUI", Color::Hex(0x1B2438));
    Transform* c = &cover.transform();
    // The backdrop is the cover's own Image, so recolouring it changes the whole area behind the
    // card.
    ads.backdrop = cover.GetComponent<Image>();
    // The mark says whose ad this is: the game's own, not a stranger's.
    Image& mark = UIFactory::CreateImage(c, "OwnAdMark", kGold, {560, 80});
    Place(RT(mark), kTop, {0, -110}, {560, 80});
    mark.SetCornerRadius(20);
    mark.SetRaycastTarget(false);
    Label(&mark.transform(), "Text", "AD \u2022 FROM ZORVIK ITSELF", 34, kCentre, {0, 0}, {560, 80}, kInk, false);
    Image& card = UIFactory::CreateImage(c, "Card", kPlain, {760, 760});
    Place(RT(card), kCentre, {0, 160}, {760, 760});
    card.SetCornerRadius(60);
    card.SetRaycastTarget(false);
    ads.card = card;
    ads.kicker = Label(&card.transform(), "Kicker", HouseAdScreen::kMapKicker, 46, kTop, {0, -80}, {700, 70}, kInk, false);
    ads.headline = Label(&card.transform(), "Headline", "", 110, kCentre, {0, 20}, {720, 160});
    // Two lines: "Score 1,000 on Wet Glass to open it" does not fit on one.
    ads.tagline = Label(&card.transform(), "Tagline", "", 44, kBottom, {0, 120}, {700, 130}, kInk, false);
    // A character's model turns between the mark and the card, as on a stand.
    GameObject& figure = UIFactory::CreateUIObject("CharacterFigure", c);
    Place(RT(figure), kTop, {0, -285}, {250, 250});
    figure.AddComponent<RawImage>().SetRaycastTarget(false);
    Model3DImage& model = figure.AddComponent<Model3DImage>();
    // A square of 256 pixels for a figure of 250 units, about one texel a unit.
    model.textureWidth = model.textureHeight = 256;
    model.turnSpeed = 40;
    figure.SetActive(false);
    ads.characterFigure = model;
    ads.countdown = Label(c, "Countdown", "", 56, kBottom, {0, 420}, {800, 90});
    Button& skip = Action(c, "SkipButton", "SKIP \u25B6", kBottom, {0, 250}, {420, 150}, kPlain, ads, &HouseAdScreen::OnSkip);
    // The button has a switch of its own: showing the cover does not bring it up as well.
    skip.gameObject().SetActive(false);
    ads.skipBtn = skip;
    cover.SetActive(false);
    ads.adUI = cover;
    ui.houseAds = ads;
    return ads;
}

}  // namespace zorvik
