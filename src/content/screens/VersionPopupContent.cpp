/*
 * Builds the app's version line and a hidden update dialog under the same root, and ties both to
 * one VersionPopup component that the UI manager keeps.
 */
#include "content/screens/VersionPopupContent.h"

#include "content/ScreenBlocks.h"
#include "platform/ui/UIFactory.h"
#include "ui/UIManager.h"
#include "ui/screens/VersionPopup.h"

namespace zorvik {

using namespace palette;

VersionPopup& BuildVersionPopup(Transform* root, UIManager& ui) {
    // The component sits on its own holder, not on the panel, so hiding the panel does not
    // deactivate it.
    VersionPopup& popup = ScreenHolder(ui, "VersionPopup").AddComponent<VersionPopup>();
    popup.gameManager = ui.gameManager;

    GameObject& version = UIFactory::CreateUIObject("AppVersion", root);
    Place(RT(version), {0, 0}, {30, 30}, {420, 50}, {0, 0});
    Text& line = Label(&version.transform(), "VersionText", "Version : 1.0.0", 30, kCentre, {0, 0}, {420, 50});
    line.SetAlignment(TextAnchor::MiddleLeft);
    popup.appVersion = version;
    popup.versionText = line;

    // Dialog fills this in; the text and both buttons are parented to it, so they come after that
    // call.
    Transform* p = nullptr;
    GameObject& panel = Dialog(root, "VersionPopup", {880, 640}, p);
    Label(p, "Text", "A new version is available.", 48, kCentre, {0, 170}, {820, 90});
    Action(p, "UpdateButton", "UPDATE", kCentre, {0, 0}, {480, 140}, kGo, popup, &VersionPopup::GotoUpgradeGooglePlayStore);
    BacksOut(Action(p, "CloseButton", "CLOSE", kCentre, {0, -190}, {480, 140}, kPlain,
                    popup, &VersionPopup::OnHideVersionPopupUI));
    // Only the dialog starts hidden: the version line hangs from root and stays visible.
    panel.SetActive(false);
    popup.versionPopup = panel;
    ui.versionPopup = popup;
    return popup;
}

}  // namespace zorvik
