/*
 * Turns one back press into one action by trying the cases in order: toggle the pause screen while
 * a run is playing, hide the developer panel, answer a pending quit question, and only then ask a
 * new one. Update polls the input and OnBack decides; the alert kept in alert_ is what links one
 * press to the next.
 */
#include "ui/AndroidBackButtonHandler.h"

#include "flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/NativeAlert.h"
#include "progression/DeveloperBeHappy.h"
#include "ui/Pause.h"
#include "ui/UIManager.h"

namespace zorvik {

void AndroidBackButtonHandler::Update() {
    if (Input::GetKeyUp(KeyCode::Escape) || Input::GetButtonDown(GamepadButton::B)) OnBack();
}

void AndroidBackButtonHandler::OnBack() {
    GameObject* holder = GameObject::FindWithTag("GameManager");
    GameManager* game = holder ? holder->GetComponent<GameManager>() : nullptr;
    if (game && game->gameState() == GameState::Playing) {
        // During a run a missing pause screen makes the press do nothing, so the quit question
        // cannot come up over play.
        Pause* pause = game->uiManager ? game->uiManager->pause.Get() : nullptr;
        if (!pause) return;
        if (pause->gameObject().activeSelf()) pause->OnEventUI_Resume();
        else pause->gameObject().SetActive(true);
        return;
    }
    // The developer's panel closes on the back key, as its close button does.
    if (UIManager* ui = game ? game->uiManager.Get() : nullptr; ui && ui->developer && ui->developer->gameObject().activeSelf()) {
        ui->HideDeveloperBehappyUI();
        return;
    }
    // Index 1 is the No button, and the callback below quits only on 0. An answered alert falls
    // through, so the next press asks afresh.
    if (NativeAlert* open = alert_.Get(); open && !open->answered()) {
        open->Choose(1);
        return;
    }
    alert_ = &NativeAlert::Show(title, message, yesButton, noButton, [](int index) {
        if (index == 0 && Engine::HasCurrent()) Engine::Current().Quit();
    });
}

}  // namespace zorvik
