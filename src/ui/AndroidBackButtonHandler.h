#pragma once
// AndroidBackButtonHandler: the phone's back key (Escape or a gamepad's B on the
// desktop), where no screen's own way back (KeyboardNavigation) took it.
// During a run it pauses and resumes; anywhere else it asks before it quits
// the app. A second press while the question is open answers No.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace zorvik {

class GameManager;
class NativeAlert;

class AndroidBackButtonHandler : public Behaviour {
    ZV_COMPONENT(AndroidBackButtonHandler)
public:
    std::string title = "Exit Game";
    std::string message = "Are you sure you want to exit?";
    std::string yesButton = "Yes";
    std::string noButton = "No";
    Ref<GameManager> gameMgr;  // kept for the scene; the handler finds the game manager by its tag

    // What a release of the back key does.
    void OnBack();

protected:
    void Update() override;

private:
    Ref<NativeAlert> alert_;
};

}  // namespace zorvik
