#include "content/screens/SettingsPanelContent.h"

#include "content/ScreenBlocks.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIFactory.h"
#include "ui/UIManager.h"
#include "ui/screens/SettingsPanel.h"

namespace zorvik {
namespace {

using namespace palette;

const Color kLockFace{0.2f, 0.2f, 0.25f, 0.85f};

Image& Lock(Button& button, const char* name) {
    Image& lock = UIFactory::CreateImage(&button.transform(), name, kLockFace, {0, 0});
    RT(lock).Stretch();
    lock.SetCornerRadius(28);
    lock.SetRaycastTarget(false);
    return lock;
}

}  // namespace

SettingsPanel& BuildSettingsPanel(Transform* root, UIManager& ui) {
    SettingsPanel& settings = ScreenHolder(ui, "SettingsPanel").AddComponent<SettingsPanel>();
    Transform* p = nullptr;
    settings.settingsUI = Dialog(root, "SettingsUI", {880, 1260}, p);
    Label(p, "Caption", "SETTINGS", 70, kCentre, {0, 530}, {800, 100});
    // Each switch is two buttons in one place; the label tells the state in words.
    settings.soundOnBtn = Action(p, "SoundOnButton", "MUSIC: ON", kCentre, {0, 360}, {700, 140}, kGo, settings,
                                 &SettingsPanel::ToggleMusic).gameObject();
    settings.soundOffBtn = Action(p, "SoundOffButton", "MUSIC: OFF", kCentre, {0, 360}, {700, 140}, kPlain, settings,
                                  &SettingsPanel::ToggleMusic).gameObject();
    settings.soundEffectOnBtn = Action(p, "SoundEffectOnButton", "EFFECTS: ON", kCentre, {0, 190}, {700, 140}, kGo,
                                       settings, &SettingsPanel::ToggleEffect).gameObject();
    settings.soundEffectOffBtn = Action(p, "SoundEffectOffButton", "EFFECTS: OFF", kCentre, {0, 190}, {700, 140}, kPlain,
                                        settings, &SettingsPanel::ToggleEffect).gameObject();
    // Sign-in and the cloud buttons belong to the cloud-save dialogs: through the switchboard.
    settings.googlePlayLoginObj = Action(p, "LoginButton", "SIGN IN", kCentre, {0, 20}, {700, 140}, kAction, ui,
                                         &UIManager::OnGooglePlayLogin).gameObject();
    settings.login_googleid = Label(p, "LoginId", "", 36, kCentre, {0, -100}, {820, 60});
    Button& load = Action(p, "LoadButton", "LOAD", kCentre, {-180, -230}, {330, 150}, kPlain, ui, &UIManager::OnLoadedGame);
    Image& loadLock = Lock(load, "LockLoadImg");
    Text& lockText = UIFactory::CreateText(&loadLock.transform(), "Text", "LOAD (locked)", 36, Color::white());
    RT(lockText).Stretch();
    lockText.SetRaycastTarget(false);
    settings.LoadBtn = load;
    settings.LockLoadImg = loadLock;
    Button& save = Action(p, "SaveButton", "SAVE", kCentre, {180, -230}, {330, 150}, kPlain, ui, &UIManager::OnSavedGame);
    // The Save button is never locked (a save without the cloud still saves on the
    // device), so its lock image stays hidden.
    Image& saveLock = Lock(save, "LockSaveImg");
    saveLock.gameObject().SetActive(false);
    settings.SaveBtn = save;
    settings.LockSaveImg = saveLock;
    // Which game services: this device's, or a server shared with other players.
    Button& online = Action(p, "OnlineButton", "ONLINE", kCentre, {0, -375}, {700, 130}, kPlain, ui,
                            &UIManager::ShowServicesUI);
    if (Text* caption = online.GetComponentInChildren<Text>()) {
        caption->SetFontSize(38);
        settings.servicesText = caption;
    }
    BacksOut(Action(p, "CloseButton", "CLOSE", kCentre, {0, -510}, {480, 130}, kPlain, settings, &SettingsPanel::Hide));
    ui.settings = settings;
    return settings;
}

}  // namespace zorvik
