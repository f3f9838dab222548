#include "content/screens/PausePanelContent.h"

#include "content/ScreenBlocks.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIFactory.h"
#include "player/InRunButton.h"
#include "ui/Pause.h"
#include "ui/UIManager.h"

namespace zorvik {
namespace {

using namespace palette;

// Above the screens and the in-run pad, below the loading cover.
constexpr int kPauseSortingOrder = 25;

Button& PanelButton(Transform* parent, std::string name, std::string_view label, Vector2 position, Color color) {
    Button& b = ActionButton(parent, std::move(name), label, kCentre, position, {600, 170}, color);
    b.transform().Find("Text")->gameObject().GetComponent<Text>()->SetFontSize(60);
    // A tap on the panel is the panel's, never a jump of the run behind it.
    b.gameObject().AddComponent<InRunButton>();
    return b;
}

}  // namespace

Pause& BuildPausePanel(UIManager& ui) {
    Canvas& canvas = UIFactory::CreateCanvas("PauseCanvas", kPauseSortingOrder);
    Image& cover = UIFactory::CreateImage(&canvas.transform(), "PausePanel", kDim, {0, 0});
    RT(cover).Stretch();
    GameObject& panelObj = cover.gameObject();
    // Hidden before the panel's behaviour joins: showing it is what stops the game.
    panelObj.SetActive(false);
    Pause& pause = panelObj.AddComponent<Pause>();
    Image& panel = UIFactory::CreateImage(&panelObj.transform(), "Panel", kPanel, {820, 760});
    panel.SetCornerRadius(36);
    Transform* p = &panel.transform();
    Label(p, "Caption", "PAUSED", 90, kCentre, {0, 240}, {760, 130});
    FirstFocus(PanelButton(p, "ResumeButton", "RESUME", {0, 30}, kGo))
        .onClick().AddListener(&pause, &Pause::OnEventUI_Resume);
    PanelButton(p, "HomeButton", "HOME", {0, -200}, kPlain).onClick().AddListener(&pause, &Pause::OnEventUI_Home);
    OpenMotion(panel.gameObject());
    ui.pause = pause;
    return pause;
}

}  // namespace zorvik
