/*
 * The widgets mirror state owned by SoundManager, ScoreReporter, SavedGameManager and
 * GameServices. The toggles therefore change only the sound manager, and the next Update redraws
 * the switches from it. No copy of that state is held here.
 */
#include "ui/screens/SettingsPanel.h"

#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/kit/ScoreReporter.h"
#include "platform/kit/SoundManager.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/SavedGameManager.h"
#include "ui/screens/ScreenToggles.h"

namespace zorvik {

using namespace screens;

void SettingsPanel::Show() {
    if (SavedGameManager* store = SavedGameManager::Instance()) store->Save(false);
    screens::Show(settingsUI, true);
}

void SettingsPanel::Hide() { screens::Show(settingsUI, false); }

bool SettingsPanel::IsShown() const { return Shown(settingsUI); }

void SettingsPanel::ToggleMusic() {
    if (SoundManager* sound = SoundManager::Instance()) sound->ToggleMusic();
}

void SettingsPanel::ToggleEffect() {
    if (SoundManager* sound = SoundManager::Instance()) sound->ToggleEffect();
}

void SettingsPanel::Update() {
    if (!IsShown()) return;
    if (SoundManager* sound = SoundManager::Instance()) {
        // Each switch is a pair of buttons with one visible at a time: with music on, soundOnBtn
        // shows and soundOffBtn hides.
        screens::Show(soundOnBtn, sound->IsMusicOn());
        screens::Show(soundOffBtn, !sound->IsMusicOn());
        screens::Show(soundEffectOnBtn, sound->IsEffectOn());
        screens::Show(soundEffectOffBtn, !sound->IsEffectOn());
    }
    ScoreReporter* reporter = ScoreReporter::Instance();
    if (Text* id = login_googleid.Get()) {
        bool hasId = reporter && !reporter->UserId().empty();
        ShowOf(login_googleid, hasId);
        if (hasId) {
            std::string_view prefix = "Login ID: ";
            const std::string& user = reporter->UserId();
            const std::string& now = id->text();
            // The text is compared in pieces, so no joined string is built on a frame without a
            // change. The prefix has 10 characters, so the id "abc" needs a text of 13. The length
            // test must come first: compare throws when its start lies past the end of a shorter
            // text.
            if (now.size() != prefix.size() + user.size() || now.compare(0, prefix.size(), prefix) != 0 ||
                now.compare(prefix.size(), std::string::npos, user) != 0)
                id->SetText(std::string(prefix) + user);
        }
    }
    if (Text* online = servicesText.Get()) {
        const std::string caption = "ONLINE: " + GameServices::Current().Describe();
        if (online->text() != caption) online->SetText(caption);
    }
    // If one of these three is missing from the scene, the load lock and the sign-in button are
    // both left as they are.
    if (SaveBtn && LoadBtn && googlePlayLoginObj) {
        SavedGameManager* store = SavedGameManager::Instance();
        bool canLoad = HasInternet() && store && store->SavedGameSuccessSavedForWaitProcess;
        if (LoadBtn->interactable() != canLoad) LoadBtn->SetInteractable(canLoad);
        ShowOf(LockLoadImg, !canLoad);
        // Without a reporter the sign-in button is hidden, as it is when signed in.
        screens::Show(googlePlayLoginObj, reporter && !reporter->IsSignedIn());
    }
}

}  // namespace zorvik
