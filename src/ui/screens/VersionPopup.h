#pragma once
// VersionPopup: the version line of the start screen and the popup that asks
// for an update when the remote version document names a newer one.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace zorvik {

class GameManager;
class GameObject;
class Text;

class VersionPopup : public Behaviour {
    ZV_COMPONENT(VersionPopup)
public:
    // ---- Set in the scene (any may be missing) ----
    Ref<GameManager> gameManager;
    Ref<GameObject> versionPopup, appVersion;
    Ref<Text> versionText;

    // ---- What the switchboard asks of it ----
    void Reset();
    void ShowForStart();
    void ShowForRun();
    void HideVersionPopupUI();

    // ---- Buttons: update opens the store page; either way the popup closes and the app quits ----
    void GotoUpgradeGooglePlayStore();
    void OnHideVersionPopupUI();

    // ---- Event handlers ----
    void Version(bool requestSuccess, bool upGradeGooglePlay, const std::string& serverVersion);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void WriteVersionText();

    std::string DisplayAppVersion = "1.0.0";
};

}  // namespace zorvik
