/*
 * Keeps the version line and the update popup in step with the version check. While enabled it
 * listens to AppInfo's event, and Version turns the answer into a line of text and, when an update
 * is due, the popup. Both popup buttons end in OnHideVersionPopupUI, which quits the app.
 */
#include "ui/screens/VersionPopup.h"

#include <fmt/format.h>

#include "flow/GameManager.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/Engine.h"
#include "platform/services/OpenUrl.h"
#include "platform/ui/Text.h"
#include "ui/AppInfo.h"
#include "ui/screens/ScreenToggles.h"

namespace zorvik {

namespace {

// The platform's version wins; when it is empty, the text already held stays.
std::string InstalledVersion(const std::string& fallback) {
    return Application::version().empty() ? fallback : Application::version();
}

}  // namespace

void VersionPopup::Awake() { DisplayAppVersion = InstalledVersion(DisplayAppVersion); }

// Paired with OnDisable, so a disabled popup gets no answers.
void VersionPopup::OnEnable() { AppInfo::OnVersion.Add(this, &VersionPopup::Version); }

void VersionPopup::OnDisable() { AppInfo::OnVersion.Remove(this, &VersionPopup::Version); }

void VersionPopup::Reset() {
    screens::Show(appVersion, false);
    HideVersionPopupUI();
}

void VersionPopup::ShowForStart() { WriteVersionText(); }

void VersionPopup::ShowForRun() { screens::Show(appVersion, false); }

void VersionPopup::HideVersionPopupUI() { screens::Show(versionPopup, false); }

void VersionPopup::OnHideVersionPopupUI() {
    HideVersionPopupUI();
    if (Engine::HasCurrent()) Engine::Current().Quit();
}

void VersionPopup::GotoUpgradeGooglePlayStore() {
    // The link was completed with the bundle id on the app object's first frame.
    if (AppInfo* app = AppInfo::Instance()) OpenUrl::Open(app->PLAYSTORE_LINK);
    OnHideVersionPopupUI();
}

void VersionPopup::Version(bool requestSuccess, bool upGradeGooglePlay, const std::string& serverVersion) {
    // A failed check hides the line but leaves the popup and the stored version alone.
    if (!requestSuccess) {
        screens::Show(appVersion, false);
        return;
    }
    // With an update due the line names the installed version, otherwise the server's.
    if (upGradeGooglePlay) {
        screens::Show(versionPopup, true);
        DisplayAppVersion = InstalledVersion(DisplayAppVersion);
    } else {
        DisplayAppVersion = serverVersion;
    }
    // An answer may arrive after a run began, so the line appears only in Prepare, or when no game
    // manager is set.
    if (!gameManager || gameManager->gameState() == GameState::Prepare) screens::Show(appVersion, true);
    WriteVersionText();
}

void VersionPopup::WriteVersionText() { screens::Write(versionText, fmt::format("Version : {}", DisplayAppVersion)); }

}  // namespace zorvik
