#pragma once
// ServicesPanel: where the player chooses the game services, from the settings:
// the server's address (or this device) and the name to play under there. A
// change is remembered, the matching services are put in place and the sign-in
// starts again; the status line says who is signed in where, or what went wrong.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace zorvik {

class GameObject;
class InputField;
class Text;

class ServicesPanel : public Behaviour {
    ZV_COMPONENT(ServicesPanel)
public:
    // ---- Set in the scene (any may be missing) ----
    Ref<GameObject> servicesUI;
    Ref<InputField> addressInput, nameInput;
    Ref<Text> statusText;  // who is signed in where, or why not

    void Show();
    void Hide();
    bool IsShown() const;

    // ---- Buttons ----
    // Uses the address and name typed (an empty address: this device).
    void Connect();
    void UseThisDevice();

protected:
    void Update() override;

private:
    void Apply(const std::string& address, const std::string& name);
    std::string error_;  // the last refusal, shown until the next attempt
};

}  // namespace zorvik
