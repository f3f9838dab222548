/*
 * Both buttons end in Apply, which stores the choice and restarts the sign-in. No result is handed
 * back to the panel, so Update polls ScoreReporter on each frame the panel is shown and builds the
 * status line from what it finds. The only state kept here is error_, which outranks the
 * reporter's state until Show or the next Apply clears it.
 */
#include "ui/screens/ServicesPanel.h"

#include <optional>

#include "platform/core/GameObject.h"
#include "platform/kit/ScoreReporter.h"
#include "platform/services/GameServices.h"
#include "platform/services/ServicesSettings.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "ui/screens/ScreenToggles.h"

namespace zorvik {

using namespace screens;

// The fields are refilled from the stored settings at each opening, so text typed but not applied
// is dropped.
void ServicesPanel::Show() {
    const ServicesSettings settings = ServicesSettings::Load();
    if (InputField* address = addressInput.Get()) address->SetTextWithoutNotify(settings.url);
    if (InputField* name = nameInput.Get()) name->SetTextWithoutNotify(settings.player);
    error_.clear();
    screens::Show(servicesUI, true);
}

void ServicesPanel::Hide() { screens::Show(servicesUI, false); }

bool ServicesPanel::IsShown() const { return Shown(servicesUI); }

void ServicesPanel::Connect() {
    Apply(addressInput ? addressInput->text() : std::string(), nameInput ? nameInput->text() : std::string());
}

void ServicesPanel::UseThisDevice() {
    if (InputField* address = addressInput.Get()) address->SetTextWithoutNotify("");
    Apply("", nameInput ? nameInput->text() : std::string());
}

void ServicesPanel::Apply(const std::string& address, const std::string& name) {
    error_.clear();
    std::optional<std::string> player;
    // An empty name field is passed on as no value at all, which keeps "no name given" apart from
    // a name.
    if (!name.empty()) player = name;
    // A refusal leaves before SignIn, so the current sign-in is not restarted.
    if (!ServicesSettings::Apply(address, player, error_)) return;
    if (ScoreReporter* reporter = ScoreReporter::Instance()) reporter->SignIn();
}

void ServicesPanel::Update() {
    if (!IsShown()) return;
    std::string status;
    const ScoreReporter* reporter = ScoreReporter::Instance();
    // The order matters: the failure text needs a finished login with nobody signed in, and with
    // no reporter the last branch applies.
    if (!error_.empty())
        status = "<color=#FF6B6B>" + error_ + "</color>";
    else if (reporter && reporter->IsSigningIn())
        status = "Signing in...";
    else if (reporter && reporter->IsSignedIn())
        status = "Signed in as " + reporter->UserName() + "\non " + GameServices::Current().Describe();
    else if (reporter && reporter->IsGoogleLoginEventComplete())
        status = "<color=#FFD54A>Not signed in: the server cannot be reached\nor the name belongs to someone else</color>";
    else
        status = "Signing in...";
    if (Text* text = statusText.Get(); text && text->text() != status) text->SetText(status);
}

}  // namespace zorvik
