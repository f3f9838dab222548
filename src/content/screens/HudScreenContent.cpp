#include "content/screens/HudScreenContent.h"

#include <memory>

#include "content/ScreenBlocks.h"
#include "content/screens/KeyPadContent.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIFactory.h"
#include "player/InRunButton.h"
#include "ui/UIManager.h"
#include "ui/screens/HudScreen.h"

namespace zorvik {
namespace {

using namespace palette;

// Behind the header's figures: dark at the top edge, fading to nothing at its
// foot, so the figures read over a bright sky and the rows under it stay in
// view. Its colour ramp is a picture a pixel wide, stretched over the header.
Sprite HeaderShade() {
    constexpr int kHeight = 64;
    auto tex = std::make_shared<Texture2D>(1, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        float fade = 1 - (static_cast<float>(y) + 0.5f) / kHeight;  // 1 at the top row, 0 at the bottom
        tex->SetPixel(0, y, Color{kBand.r, kBand.g, kBand.b, 0.5f * fade * fade});
    }
    tex->Apply();
    return Sprite::Whole(tex);
}

void BuildHeader(Transform* root, HudScreen& hud) {
    Image& band = UIFactory::CreateImage(root, "Header", Color::white(), {0, 330});
    band.SetSprite(HeaderShade());
    RectTransform& rt = RT(band);
    rt.SetAnchors({0, 1}, {1, 1});
    rt.SetPivot({0.5f, 1});
    rt.SetAnchoredPosition({0, 0});
    rt.SetSizeDelta({0, 330});
    band.SetRaycastTarget(false);
    Transform* h = &band.transform();
    hud.header = band.gameObject();
    hud.title = Label(h, "Title", "ZORVIK", 104, kTop, {0, -165}, {860, 130});
    Text& score = Label(h, "Score", "0", 110, kTop, {0, -165}, {700, 130});
    score.gameObject().AddComponent<Animator>().SetController(PulseController("NewScore", 1.3f, 0.25f));
    hud.score = score;
    hud.gmText = Label(h, "GMText", "GM", 36, {0, 1}, {90, -50}, {120, 60}, kGold);

    // The coin balance: a disc marked "Q" and the number, top right.
    CoinBadge(h, "CoinIcon", {1, 1}, {-285, -55}, 64);
    Text& coins = Label(h, "CoinText", "0", 48, {1, 1}, {-30, -55}, {210, 70});
    RT(coins).SetPivot({1, 0.5f});
    coins.SetAlignment(TextAnchor::MiddleLeft);
    hud.coinText = coins;

    GameObject& best = UIFactory::CreateUIObject("BestScoreObj", h);
    Place(RT(best), kTop, {0, -280}, {700, 70});
    Text& bestLabel = Label(&best.transform(), "BestLabel", "BEST", 42, {0.5f, 0.5f}, {-20, 0}, {300, 70}, kGold);
    RT(bestLabel).SetPivot({1, 0.5f});
    bestLabel.SetAlignment(TextAnchor::MiddleRight);
    Text& bestValue = Label(&best.transform(), "BestScore", "0", 48, {0.5f, 0.5f}, {0, 0}, {340, 70});
    RT(bestValue).SetPivot({0, 0.5f});
    bestValue.SetAlignment(TextAnchor::MiddleLeft);
    hud.BestScoreObj = best;
    hud.bestScore = bestValue;

    Text& change = Label(root, "TitleChange", "LEVEL UP!", 64, kTop, {0, -420}, {800, 100}, kGold);
    OpenMotion(change.gameObject(), 0.5f);
    hud.titleChange = change;
}

// Top left, over the field: touch players have no back key to pause with. Two
// bars on a round face, the sign every player reads as "pause".
void BuildPauseButton(Transform* root, UIManager& ui, HudScreen& hud) {
    constexpr float kSize = 150;
    Button& b = UIFactory::CreateButton(root, "PauseButton", "", {kSize, kSize});
    Place(RT(b), {0, 1}, {30 + kSize / 2, -30 - kSize / 2}, {kSize, kSize});
    b.GetComponent<Image>()->SetColor(Color{0.07f, 0.09f, 0.15f, 0.72f});
    b.GetComponent<Image>()->SetCornerRadius(kSize / 2);
    if (Transform* t = b.transform().Find("Text")) t->gameObject().SetActive(false);
    for (float x : {-20.0f, 20.0f}) {
        Image& bar = UIFactory::CreateImage(&b.transform(), "Bar", Color::white(), {24, 70});
        Place(RT(bar), kCentre, {x, 0}, {24, 70});
        bar.SetCornerRadius(6);
        bar.SetRaycastTarget(false);
    }
    // A tap on it pauses; it never makes the character jump.
    b.gameObject().AddComponent<InRunButton>();
    NeverFocused(b);
    b.onClick().AddListener(&ui, &UIManager::ShowPausePanel);
    b.gameObject().SetActive(false);
    hud.pauseButton = b.gameObject();
}

}  // namespace

HudScreen& BuildHudScreen(Transform* root, UIManager& ui) {
    HudScreen& hud = ScreenHolder(ui, "HudScreen").AddComponent<HudScreen>();
    hud.gameManager = ui.gameManager;
    // Behind every other screen element: the markers over the decorations.
    GameObject& markers = UIFactory::CreateUIObject("DecoHeadUpDisplay", root);
    RT(markers).SetAnchors({0, 0}, {1, 1});
    RT(markers).SetSizeDelta({0, 0});
    hud.decoHeadUpDisplayParent = markers.transform();
    BuildHeader(root, hud);
    BuildKeyPadScreen(root, hud);
    BuildPauseButton(root, ui, hud);
    ui.hud = hud;
    return hud;
}

}  // namespace zorvik
