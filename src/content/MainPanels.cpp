#include "content/MainPanels.h"

#include <memory>
#include <string>

#include "content/ScreenBlocks.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SimpleMotion.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "ui/AndroidBackButtonHandler.h"
#include "ui/Pause.h"
#include "ui/UIManager.h"
#include "ui/WaitContinueText.h"

namespace zorvik {
namespace {

// Units of the 1080x1920 reference canvas, as the screens use.
const Color kPanel = Color::Hex(0x1B2438);
const Color kDim{0, 0, 0, 0.62f};
const Color kGo = Color::Hex(0x39B45A);
const Color kPlain = Color::Hex(0xE8ECF4);
const Color kInk = Color::Hex(0x141A26);
// Above the screens and the in-run pad, below the loading cover.
constexpr int kPauseSortingOrder = 25;
// Seconds each countdown digit takes to settle.
constexpr float kCountdownStep = 0.8f;
constexpr int kCountdownSteps = 3;


Text& Caption(Transform* parent, std::string name, std::string_view text, int size, Vector2 position, Vector2 box) {
    return Label(parent, std::move(name), text, size, {0.5f, 0.5f}, position, box);
}

Button& PanelButton(Transform* parent, std::string name, std::string_view label, Vector2 position, Color color) {
    const Vector2 size{600, 170};
    Button& b = UIFactory::CreateButton(parent, std::move(name), label, size);
    Place(RT(b), {0.5f, 0.5f}, position, size);
    b.GetComponent<Image>()->SetColor(color);
    b.GetComponent<Image>()->SetCornerRadius(28);
    Text& t = *b.transform().Find("Text")->gameObject().GetComponent<Text>();
    t.SetFontSize(60);
    t.SetFontStyle(FontStyle::Bold);
    t.SetColor(kInk);
    return b;
}

// A dialog panel grows in from a smaller, transparent pose each time it is shown.
void OpenMotion(GameObject& panel, float closedScale = 0.8f) {
    auto& motion = panel.AddComponent<SimpleMotion>();
    motion.SetDuration(0.25f);
    motion.SetClosedScale(closedScale);
    motion.SetEase(Ease::OutBack);
    motion.SetPlayOnEnable(true);
}

// Idle at rest scale, and a short pulse by the name the screens play.
std::shared_ptr<const AnimatorController> PulseController(const std::string& state, float peak, float length) {
    auto idle = std::make_shared<AnimationClip>("Idle", 1.0f, true);
    idle->AddKey("", AnimProperty::LocalScale, 0.0f, {1, 1, 1});
    auto pulse = std::make_shared<AnimationClip>(state, length, false);
    pulse->AddKey("", AnimProperty::LocalScale, 0.0f, {1, 1, 1})
        .AddKey("", AnimProperty::LocalScale, length * 0.35f, {peak, peak, 1})
        .AddKey("", AnimProperty::LocalScale, length, {1, 1, 1});
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Idle", idle);
    c->AddState(state, pulse);
    c->AddTransition(state, "Idle").ExitTime(1.0f);
    return c;
}

void BuildPausePanel(UIManager& ui) {
    Canvas& canvas = UIFactory::CreateCanvas("PauseCanvas", kPauseSortingOrder);
    Image& cover = UIFactory::CreateImage(&canvas.transform(), "PausePanel", kDim, {0, 0});
    RectTransform::Of(cover.gameObject())->Stretch();
    GameObject& panelObj = cover.gameObject();
    // Hidden before the panel's behaviour joins: showing it is what stops the game.
    panelObj.SetActive(false);
    Pause& pause = panelObj.AddComponent<Pause>();
    Image& panel = UIFactory::CreateImage(&panelObj.transform(), "Panel", kPanel, {820, 760});
    panel.SetCornerRadius(36);
    Transform* p = &panel.transform();
    Caption(p, "Caption", "PAUSED", 90, {0, 240}, {760, 130});
    PanelButton(p, "Resume", "RESUME", {0, 30}, kGo).onClick().AddListener(&pause, &Pause::OnEventUI_Resume);
    PanelButton(p, "Home", "HOME", {0, -200}, kPlain).onClick().AddListener(&pause, &Pause::OnEventUI_Home);
    OpenMotion(panel.gameObject());
    ui.pause = pause;
}

// The countdown over the blocking cover: each digit shrinks into place and
// fades in, and its settling moves the countdown on.
void BuildCountdown(UIManager& ui) {
    GameObject* cover = ui.blockingUI.Get();
    if (!cover) return;
    GameObject& holder = UIFactory::CreateUIObject("WaitContinueText", &cover->transform());
    RectTransform::Of(holder)->Stretch();
    auto& countdown = holder.AddComponent<WaitContinueText>();
    Caption(&cover->transform(), "Caption", "GET READY", 70, {0, 330}, {900, 110});
    Text& line = Caption(&holder.transform(), "ContinueCountdown", "", 360, {0, 0}, {600, 460});
    line.SetColor(Color::Hex(0xFFD54A));
    auto& motion = line.gameObject().AddComponent<SimpleMotion>();
    motion.SetDuration(kCountdownStep);
    motion.SetClosedScale(2.2f);
    motion.SetEase(Ease::OutCubic);
    motion.onComplete().AddListener(&countdown, &WaitContinueText::OnStep);
    line.gameObject().SetActive(false);
    countdown.line = line;
    for (int i = 0; i < kCountdownSteps; ++i) countdown.datas.push_back({Ref<SimpleMotion>(&motion)});
    ui.continueText = countdown;
}

void BuildMotions(UIManager& ui) {
    for (const Ref<GameObject>* dialog : {&ui.settingsUI, &ui.storeUI, &ui.openMapUI, &ui.versionPopup, &ui.msgUI})
        if (GameObject* d = dialog->Get())
            if (Transform* panel = d->transform().Find("Panel")) OpenMotion(panel->gameObject());
    if (GameObject* menu = ui.menuButtons.Get()) OpenMotion(*menu, 0.9f);
    if (Text* caption = ui.titleChange.Get()) OpenMotion(caption->gameObject(), 0.5f);
    if (Text* score = ui.score.Get())
        score->gameObject().AddComponent<Animator>().SetController(PulseController("NewScore", 1.3f, 0.25f));
    if (Text* shortage = ui.enoughMsg.Get())
        shortage->gameObject().AddComponent<Animator>().SetController(PulseController("ErrorMsg", 1.15f, 0.4f));
}

// The Save button is never locked (a save without the cloud still saves on the
// device), so its lock image stays hidden; the Load lock is driven by the screens.
void BuildSaveLock(UIManager& ui) {
    Button* save = ui.SaveBtn.Get();
    if (!save) return;
    Image& lock = UIFactory::CreateImage(&save->transform(), "LockSaveImg", Color{0.2f, 0.2f, 0.25f, 0.85f}, {0, 0});
    RectTransform::Of(lock.gameObject())->Stretch();
    lock.SetCornerRadius(28);
    lock.SetRaycastTarget(false);
    lock.gameObject().SetActive(false);
    ui.LockSaveImg = lock;
}

}  // namespace

void BuildMainPanels(UIManager& ui) {
    BuildPausePanel(ui);
    BuildCountdown(ui);
    BuildMotions(ui);
    BuildSaveLock(ui);
    GameObject& back = GameObject::Create("BackButtonHandler");
    back.AddComponent<AndroidBackButtonHandler>().gameMgr = ui.gameManager;
}

}  // namespace zorvik
