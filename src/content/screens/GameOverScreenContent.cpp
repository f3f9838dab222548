/*
 * Builds the game-over screen piece by piece and wires the pieces into one GameOverScreen
 * component on its own holder. The badge, rank block, menu and countdown are built in that order
 * under the same root, so the countdown's cover comes last and draws over the others. Continue and
 * retry go straight to the UIManager, while the countdown is moved on by its own motion, which
 * calls WaitContinueText::OnStep when it completes.
 */
#include "content/screens/GameOverScreenContent.h"

#include "content/DeathCauseTexts.h"
#include "content/ScreenBlocks.h"
#include "platform/ui/Image.h"
#include "platform/ui/SimpleMotion.h"
#include "platform/ui/UIFactory.h"
#include "ui/UIManager.h"
#include "ui/WaitContinueText.h"
#include "content/screens/RankBlockContent.h"
#include "ui/screens/GameOverScreen.h"

namespace zorvik {
namespace {

using namespace palette;

// What ended the run, under the caption.
void BuildCauseLine(Transform* menu, GameOverScreen& over) {
    // Empty and off at the start; the texts are handed over as a table beside the label, so no
    // cause is fixed when the screen is built.
    Text& cause = Label(menu, "DeathCause", "", 46, kTop, {0, -122}, {880, 56}, kGold);
    cause.gameObject().SetActive(false);
    over.causeText = cause;
    over.causeTexts = DeathCauseTexts();
}

// Seconds each countdown digit takes to settle.
constexpr float kCountdownStep = 0.8f;
// Three steps of 0.8 seconds make 2.4 seconds of digit motion in all.
constexpr int kCountdownSteps = 3;

void BuildBadge(Transform* root, GameOverScreen& over) {
    // Between the store's row (which stays up at the game over) and the rank card.
    Image& badge = UIFactory::CreateImage(root, "NewBestScore", Color::Hex(0xE5484D), {460, 64});
    Place(RT(badge), kTop, {0, -524}, {460, 64});
    badge.SetCornerRadius(32);
    badge.SetRaycastTarget(false);
    Label(&badge.transform(), "Text", "NEW RECORD!", 40, kCentre, {0, 0}, {440, 50});
    over.newBestScore = badge.gameObject();
}

// One face of the continue button: a caption and the figure beside it.
Text& Face(Button& button, const char* name, const char* caption, const char* valueName) {
    // The face fills the button and its texts ignore raycasts, so a tap reaches the button
    // whichever face is up. The returned text is the figure; its parent must stay the face itself,
    // because BuildMenu goes through it to find the object to switch.
    GameObject& f = UIFactory::CreateUIObject(name, &button.transform());
    RT(f).Stretch();
    Text& c = UIFactory::CreateText(&f.transform(), "Caption", caption, 52, kInk, TextAnchor::MiddleRight);
    // On the button 680 wide the caption ends at about 422 and the figure starts at 442. One is
    // aligned right and the other left, so they keep to either side of that gap whatever their
    // lengths.
    RT(c).SetAnchors({0, 0}, {0.62f, 1});
    RT(c).SetSizeDelta({0, 0});
    c.SetFontStyle(FontStyle::Bold);
    c.SetRaycastTarget(false);
    Text& v = UIFactory::CreateText(&f.transform(), valueName, "", 52, kInk, TextAnchor::MiddleLeft);
    RT(v).SetAnchors({0.65f, 0}, {1, 1});
    RT(v).SetSizeDelta({0, 0});
    v.SetFontStyle(FontStyle::Bold);
    v.SetRaycastTarget(false);
    return v;
}

void BuildMenu(Transform* root, UIManager& ui, GameOverScreen& over) {
    GameObject& menu = UIFactory::CreateUIObject("MenuButtons", root);
    // The pivot is on the bottom edge, so the menu stands from 150 to 710 units above the root's
    // foot.
    Place(RT(menu), kBottom, {0, 150}, {900, 560}, {0.5f, 0});
    Transform* m = &menu.transform();
    Label(m, "GameOverCaption", "GAME OVER", 86, kTop, {0, -45}, {900, 110});
    BuildCauseLine(m, over);
    Button& cont = Action(m, "ContinueButton", "", kTop, {0, -240}, {680, 160}, kAction, ui, &UIManager::ContinueGame);
    over.continuBtn = cont;
    // The three faces lie on top of each other in one button, so two active at once would
    // overprint. The coin face starts on and the other two are switched off below.
    Text& coinCount = Face(cont, "QuarnType", "CONTINUE", "QuarnTypeCoinCount");
    over.quarnType = coinCount.transform().parent()->gameObject();
    over.quarnTypeCoinCount = coinCount;
    Text& adCount = Face(cont, "AdsType", "WATCH AD", "ContinueCntText");
    over.adsType = adCount.transform().parent()->gameObject();
    over.continueCntText = adCount;
    over.adsType->SetActive(false);
    Text& remain = Face(cont, "WaitType", "WAIT", "RemainText");
    over.waitType = remain.transform().parent()->gameObject();
    over.remainText = remain;
    over.waitType->SetActive(false);
    FirstFocus(Action(m, "RetryButton", "RETRY", kBottom, {0, 105}, {680, 210}, kGo, ui, &UIManager::RestartGame));
    OpenMotion(menu, 0.9f);
    over.menuButtons = menu;
}

// The countdown over the blocking cover: each digit shrinks into place and
// fades in, and its settling moves the countdown on.
void BuildCountdown(Transform* root, GameOverScreen& over) {
    GameObject& cover = Cover(root, "BlockingUI", kDim);
    cover.SetActive(false);  // hidden before the countdown joins, so it wakes only with the cover
    GameObject& holder = UIFactory::CreateUIObject("WaitContinueText", &cover.transform());
    RT(holder).Stretch();
    auto& countdown = holder.AddComponent<WaitContinueText>();
    Label(&cover.transform(), "Caption", "GET READY", 70, kCentre, {0, 330}, {900, 110});
    Text& line = Label(&holder.transform(), "ContinueCountdown", "", 360, kCentre, {0, 0}, {600, 460});
    line.SetColor(kGold);
    auto& motion = line.gameObject().AddComponent<SimpleMotion>();
    motion.SetDuration(kCountdownStep);
    motion.SetClosedScale(2.2f);
    motion.SetEase(Ease::OutCubic);
    motion.onComplete().AddListener(&countdown, &WaitContinueText::OnStep);
    line.gameObject().SetActive(false);
    countdown.line = line;
    // The entries share one motion on one text: the same label is replayed for each digit instead
    // of three being built.
    for (int i = 0; i < kCountdownSteps; ++i) countdown.datas.push_back({Ref<SimpleMotion>(&motion)});
    over.blockingUI = cover;
    over.continueText = countdown;
}

}  // namespace

GameOverScreen& BuildGameOverScreen(Transform* root, UIManager& ui) {
    GameOverScreen& over = ScreenHolder(ui, "GameOverScreen").AddComponent<GameOverScreen>();
    over.gameManager = ui.gameManager;
    BuildBadge(root, over);
    BuildRankBlock(root, ui, over);
    BuildMenu(root, ui, over);
    BuildCountdown(root, over);
    ui.gameOverScreen = over;
    return over;
}

}  // namespace zorvik
