#include "ui/Pause.h"

#include "flow/GameManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace zorvik {

Pause::Pause() {
    Expose("OnEventUI_Resume", &Pause::OnEventUI_Resume);
    Expose("OnEventUI_Home", &Pause::OnEventUI_Home);
}

void Pause::OnEnable() {
    Time::SetTimeScale(0);
    AudioListener::SetPause(true);
}

void Pause::OnDisable() {
    Time::SetTimeScale(1);
    AudioListener::SetPause(false);
}

void Pause::OnEventUI_Resume() {
    Time::SetTimeScale(1);
    AudioListener::SetPause(false);
    gameObject().SetActive(false);
}

void Pause::OnEventUI_Home() {
    OnEventUI_Resume();
    if (GameObject* holder = GameObject::FindWithTag("GameManager"))
        if (GameManager* game = holder->GetComponent<GameManager>()) game->RestartGame(0);
}

}  // namespace zorvik
