#include "content/MainScreens.h"

#include "content/MainPanels.h"
#include "content/KeyPadScreen.h"
#include "content/ScreenBlocks.h"

#include <string>

#include "flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "ui/UIManager.h"

namespace zorvik {
namespace {

// Sizes are units of the 1080x1920 reference canvas. Every touch target is at
// least 130 units on its short side; panels stay inside 900 x 1300 units so they
// fit the narrowest (9:19.5) and the shortest (3:4) screens the canvas scales to.
const Color kPanel = Color::Hex(0x1B2438);
const Color kDim{0, 0, 0, 0.62f};
const Color kBand{0.04f, 0.06f, 0.11f, 0.58f};
const Color kGo = Color::Hex(0x39B45A);
const Color kAction = Color::Hex(0xF2A93B);
const Color kPlain = Color::Hex(0xE8ECF4);
const Color kInk = Color::Hex(0x141A26);



Button& Action(Transform* parent, std::string name, std::string_view label, Vector2 anchor, Vector2 position,
               Vector2 size, Color color, UIManager& ui, void (UIManager::*handler)()) {
    Button& b = UIFactory::CreateButton(parent, std::move(name), label, size);
    Place(RT(b), anchor, position, size);
    b.GetComponent<Image>()->SetColor(color);
    b.GetComponent<Image>()->SetCornerRadius(28);
    Text& t = *b.transform().Find("Text")->gameObject().GetComponent<Text>();
    t.SetFontSize(56);
    t.SetFontStyle(FontStyle::Bold);
    t.SetColor(kInk);
    b.onClick().AddListener(&ui, handler);
    return b;
}

// A full-screen object; with `blocks` it takes every tap under it.
GameObject& Cover(Transform* parent, std::string name, Color color, bool blocks = true) {
    Image& img = UIFactory::CreateImage(parent, std::move(name), color, {0, 0});
    RT(img).Stretch();
    img.SetRaycastTarget(blocks);
    return img.gameObject();
}

// A dimmed cover with a centred panel; returns the cover, `panel` gets the panel.
GameObject& Dialog(Transform* parent, std::string name, Vector2 size, Transform*& panel) {
    GameObject& cover = Cover(parent, std::move(name), kDim);
    Image& p = UIFactory::CreateImage(&cover.transform(), "Panel", kPanel, size);
    p.SetCornerRadius(36);
    panel = &p.transform();
    return cover;
}

const Vector2 kTop{0.5f, 1}, kBottom{0.5f, 0}, kCentre{0.5f, 0.5f};

void BuildHeader(Transform* root, UIManager& ui) {
    Image& band = UIFactory::CreateImage(root, "Header", kBand, {0, 330});
    RectTransform& rt = RT(band);
    rt.SetAnchors({0, 1}, {1, 1});
    rt.SetPivot({0.5f, 1});
    rt.SetAnchoredPosition({0, 0});
    rt.SetSizeDelta({0, 330});
    band.SetRaycastTarget(false);
    Transform* h = &band.transform();
    ui.header = band.gameObject();
    ui.title = Label(h, "Title", "ZORVIK", 104, kTop, {0, -165}, {860, 130});
    ui.score = Label(h, "Score", "0", 110, kTop, {0, -165}, {700, 130});
    ui.gmText = Label(h, "GMText", "GM", 36, {0, 1}, {90, -50}, {120, 60}, Color::Hex(0xFFD54A));

    // The coin balance: a disc marked "Q" and the number, top right.
    Image& disc = UIFactory::CreateImage(h, "CoinIcon", Color::Hex(0xFFC83D), {64, 64});
    Place(RT(disc), {1, 1}, {-270, -55}, {64, 64});
    disc.SetCornerRadius(32);
    disc.SetRaycastTarget(false);
    Text& q = UIFactory::CreateText(&disc.transform(), "Mark", "Q", 40, kInk);
    RT(q).Stretch();
    q.SetFontStyle(FontStyle::Bold);
    q.SetRaycastTarget(false);
    Text& coins = Label(h, "CoinText", "0", 48, {1, 1}, {-30, -55}, {210, 70});
    RT(coins).SetPivot({1, 0.5f});
    coins.SetAlignment(TextAnchor::MiddleLeft);
    ui.coinText = coins;

    GameObject& best = UIFactory::CreateUIObject("BestScoreObj", h);
    Place(RT(best), kTop, {0, -280}, {700, 70});
    Text& bestLabel = Label(&best.transform(), "BestLabel", "BEST", 42, {0.5f, 0.5f}, {-20, 0}, {300, 70},
                            Color::Hex(0xFFD54A));
    RT(bestLabel).SetPivot({1, 0.5f});
    bestLabel.SetAlignment(TextAnchor::MiddleRight);
    Text& bestValue = Label(&best.transform(), "BestScore", "0", 48, {0.5f, 0.5f}, {0, 0}, {340, 70});
    RT(bestValue).SetPivot({0, 0.5f});
    bestValue.SetAlignment(TextAnchor::MiddleLeft);
    ui.BestScoreObj = best;
    ui.bestScore = bestValue;

    ui.titleChange = Label(root, "TitleChange", "LEVEL UP!", 64, kTop, {0, -420}, {800, 100}, Color::Hex(0xFFD54A));

    Image& badge = UIFactory::CreateImage(root, "NewBestScore", Color::Hex(0xE5484D), {560, 110});
    Place(RT(badge), kTop, {0, -420}, {560, 110});
    badge.SetCornerRadius(55);
    badge.SetRaycastTarget(false);
    Label(&badge.transform(), "Text", "NEW RECORD!", 54, kCentre, {0, 0}, {540, 100});
    ui.newBestScore = badge.gameObject();
}

void BuildStartScreen(Transform* root, UIManager& ui) {
    GameObject& menu = UIFactory::CreateUIObject("RetryMenuButtons", root);
    Place(RT(menu), kBottom, {0, 150}, {900, 420}, {0.5f, 0});
    Transform* m = &menu.transform();
    Button& start = Action(m, "StartBtn", "START", kTop, {0, -105}, {680, 210}, kGo, ui, &UIManager::StartGame);
    Text& label = *start.transform().Find("Text")->gameObject().GetComponent<Text>();
    label.SetFontSize(80);
    RT(label).SetAnchors({0, 0.35f}, {1, 1});
    RT(label).SetSizeDelta({0, 0});
    Text& price = UIFactory::CreateText(&start.transform(), "Price", "10 coins a run", 36, kInk);
    RT(price).SetAnchors({0, 0}, {1, 0.4f});
    RT(price).SetSizeDelta({0, 0});
    price.SetRaycastTarget(false);
    Action(m, "SettingsBtn", "SETTINGS", kBottom, {0, 75}, {480, 150}, kPlain, ui, &UIManager::ShowSettingsUI);
    ui.retryMenuButtons = menu;

    // The character screen comes later; the button exists but stays hidden.
    Button& chars = Action(root, "CharacterBtn", "CHARACTERS", kBottom, {0, 620}, {480, 140}, kPlain, ui,
                           &UIManager::ShowCharacterSelectionScene);
    ui.characterSelectionBtn = chars.gameObject();

    ui.savedgameEnable_text = Label(root, "SavedGameEnableText", "Cloud save is available", 38, kBottom, {0, 620},
                                    {900, 60}, Color::Hex(0xB8F5C4));
    ui.savedgamedisplay = Label(root, "SavedGameDisplay", "", 38, kBottom, {0, 690}, {900, 60});
    ui.savedgamedisplay->gameObject().SetActive(false);

    GameObject& version = UIFactory::CreateUIObject("AppVersion", root);
    Place(RT(version), {0, 0}, {30, 30}, {420, 50}, {0, 0});
    Text& vt = Label(&version.transform(), "VersionText", "Version : 1.0.0", 30, kCentre, {0, 0}, {420, 50});
    vt.SetAlignment(TextAnchor::MiddleLeft);
    ui.appVersion = version;
    ui.versionText = vt;
}

void BuildGameOverScreen(Transform* root, UIManager& ui) {
    GameObject& menu = UIFactory::CreateUIObject("MenuButtons", root);
    Place(RT(menu), kBottom, {0, 150}, {900, 560}, {0.5f, 0});
    Transform* m = &menu.transform();
    Label(m, "GameOverCaption", "GAME OVER", 86, kTop, {0, -50}, {900, 110});
    Button& cont = Action(m, "ContinueBtn", "", kTop, {0, -215}, {680, 170}, kAction, ui, &UIManager::ContinueGame);
    ui.continuBtn = cont;
    auto face = [&](const char* name, const char* caption, const char* valueName) -> Text& {
        GameObject& f = UIFactory::CreateUIObject(name, &cont.transform());
        RT(f).Stretch();
        Text& c = UIFactory::CreateText(&f.transform(), "Caption", caption, 52, kInk, TextAnchor::MiddleRight);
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
    };
    Text& coinCount = face("QuarnType", "CONTINUE", "QuarnTypeCoinCount");
    ui.quarnType = coinCount.transform().parent()->gameObject();
    ui.quarnTypeCoinCount = coinCount;
    Text& adCount = face("AdsType", "WATCH AD", "ContinueCntText");
    ui.adsType = adCount.transform().parent()->gameObject();
    ui.continueCntText = adCount;
    ui.adsType->SetActive(false);
    Text& remain = face("WaitType", "WAIT", "RemainText");
    ui.waitType = remain.transform().parent()->gameObject();
    ui.remainText = remain;
    ui.waitType->SetActive(false);
    Action(m, "RetryBtn", "RETRY", kBottom, {0, 105}, {680, 210}, kGo, ui, &UIManager::RestartGame);
    ui.menuButtons = menu;
}

void BuildSettings(Transform* root, UIManager& ui) {
    Transform* p = nullptr;
    GameObject& settings = Dialog(root, "SettingsUI", {880, 1260}, p);
    ui.settingsUI = settings;
    Label(p, "Caption", "SETTINGS", 70, kCentre, {0, 530}, {800, 100});
    // Each switch is two buttons in one place; the label tells the state in words.
    ui.soundOnBtn = Action(p, "SoundOnBtn", "MUSIC: ON", kCentre, {0, 360}, {700, 140}, kGo, ui,
                           &UIManager::ToggleMusic).gameObject();
    ui.soundOffBtn = Action(p, "SoundOffBtn", "MUSIC: OFF", kCentre, {0, 360}, {700, 140}, kPlain, ui,
                            &UIManager::ToggleMusic).gameObject();
    ui.soundEffectOnBtn = Action(p, "SoundEffectOnBtn", "EFFECTS: ON", kCentre, {0, 190}, {700, 140}, kGo, ui,
                                 &UIManager::ToggleEffect).gameObject();
    ui.soundEffectOffBtn = Action(p, "SoundEffectOffBtn", "EFFECTS: OFF", kCentre, {0, 190}, {700, 140}, kPlain, ui,
                                  &UIManager::ToggleEffect).gameObject();
    ui.googlePlayLoginObj = Action(p, "LoginBtn", "SIGN IN", kCentre, {0, 20}, {700, 140}, kAction, ui,
                                   &UIManager::OnGooglePlayLogin).gameObject();
    ui.login_googleid = Label(p, "LoginId", "", 36, kCentre, {0, -100}, {820, 60});
    Button& load = Action(p, "LoadBtn", "LOAD", kCentre, {-180, -240}, {330, 150}, kPlain, ui, &UIManager::OnLoadedGame);
    Image& lock = UIFactory::CreateImage(&load.transform(), "LockLoadImg", Color{0.2f, 0.2f, 0.25f, 0.85f}, {0, 0});
    RT(lock).Stretch();
    lock.SetCornerRadius(28);
    lock.SetRaycastTarget(false);
    Text& lockText = UIFactory::CreateText(&lock.transform(), "Text", "LOAD (locked)", 36, Color::white());
    RT(lockText).Stretch();
    lockText.SetRaycastTarget(false);
    ui.LoadBtn = load;
    ui.LockLoadImg = lock;
    ui.SaveBtn = Action(p, "SaveBtn", "SAVE", kCentre, {180, -240}, {330, 150}, kPlain, ui, &UIManager::OnSavedGame);
    Action(p, "CloseBtn", "CLOSE", kCentre, {0, -480}, {480, 140}, kPlain, ui, &UIManager::HideSettingsUI);
}

void BuildDialogs(Transform* root, UIManager& ui) {
    Transform* p = nullptr;
    // The store's goods come later; the panel tells the shortage and closes.
    ui.storeUI = Dialog(root, "StoreUI", {880, 640}, p);
    Label(p, "Caption", "STORE", 70, kCentre, {0, 220}, {800, 100});
    ui.enoughMsg = Label(p, "EnoughMsg", "", 52, kCentre, {0, 60}, {820, 90});
    ui.enoughMsgObj = ui.enoughMsg->gameObject();
    Action(p, "CloseBtn", "CLOSE", kCentre, {0, -190}, {480, 140}, kPlain, ui, &UIManager::HideStoreUI);

    ui.openMapUI = Dialog(root, "OpenMapUI", {880, 640}, p);
    ui.openMapText = Label(p, "OpenMapText", "", 54, kCentre, {0, 180}, {820, 90});
    ui.rewardCntText = Label(p, "RewardCntText", "", 60, kCentre, {0, 40}, {820, 90}, Color::Hex(0xFFD54A));
    Action(p, "OkBtn", "OK", kCentre, {0, -190}, {480, 140}, kGo, ui, &UIManager::HideOpenMapUI);

    ui.versionPopup = Dialog(root, "VersionPopup", {880, 640}, p);
    Label(p, "Text", "A new version is available.", 48, kCentre, {0, 170}, {820, 90});
    Action(p, "UpdateBtn", "UPDATE", kCentre, {0, 0}, {480, 140}, kGo, ui, &UIManager::GotoUpgradeGooglePlayStore);
    Action(p, "CloseBtn", "CLOSE", kCentre, {0, -190}, {480, 140}, kPlain, ui, &UIManager::OnHideVersionPopupUI);

    ui.blockingUI = Cover(root, "BlockingUI", kDim);

    ui.msgUI = Dialog(root, "MsgUI", {880, 600}, p);
    Text& msg = Label(p, "SavedText", "", 46, kCentre, {0, 80}, {800, 300});
    msg.SetSupportRichText(true);
    ui.saved_text = msg;
    Action(p, "OkBtn", "OK", kCentre, {0, -180}, {480, 140}, kGo, ui, &UIManager::OnHideSavedGameResultMsbbox);

    GameObject& wait = Cover(root, "WaitSaveGameObj", kDim);
    Label(&wait.transform(), "Text", "Please wait...", 56, kCentre, {0, 0}, {800, 100});
    ui.waitSaveGameObj = wait;
    for (const Ref<GameObject>* o : {&ui.storeUI, &ui.openMapUI, &ui.versionPopup, &ui.blockingUI, &ui.msgUI,
                                     &ui.waitSaveGameObj})
        (*o)->SetActive(false);
}

}  // namespace

UIManager& BuildMainScreens(GameManager& game) {
    GameObject& holder = GameObject::Create("UIManager");
    UIManager& ui = holder.AddComponent<UIManager>();
    ui.gameManager = game;

    Canvas& canvas = UIFactory::CreateCanvas("ScreensCanvas", 10);
    Transform* root = &canvas.transform();
    // Behind every other screen element: the markers over the decorations.
    GameObject& markers = UIFactory::CreateUIObject("DecoHeadUpDisplay", root);
    RT(markers).SetAnchors({0, 0}, {1, 1});
    RT(markers).SetSizeDelta({0, 0});
    ui.decoHeadUpDisplayParent = markers.transform();
    BuildHeader(root, ui);
    BuildStartScreen(root, ui);
    BuildGameOverScreen(root, ui);
    BuildSettings(root, ui);
    BuildKeyPadScreen(root, ui);
    BuildDialogs(root, ui);
    BuildMainPanels(ui);

    // The loading cover sits over everything and takes every tap.
    Canvas& top = UIFactory::CreateCanvas("CoverCanvas", 30);
    GameObject& loading = Cover(&top.transform(), "LoadingUI", Color::Hex(0x101726));
    ui.loadingTxt = Label(&loading.transform(), "LoadingTxt", "LOADING...", 60, kCentre, {0, 0}, {900, 200});
    ui.loadingUI = loading;
    return ui;
}

}  // namespace zorvik
