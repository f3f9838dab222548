/*
 * Polls input each frame and turns a tap into either a run start or a scene reload, depending on
 * the game state.
 */
#include "flow/QuickStart.h"

#include "flow/GameManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace zorvik {

void QuickStart::Update() {
    if (!gameManager) return;
    bool tap = Input::GetMouseButtonDown(0) || Input::GetKeyDown(KeyCode::Space) ||
               Input::GetKeyDown(KeyCode::Return) || Input::GetButtonDown(GamepadButton::A);
    GameState state = gameManager->gameState();
    if (state != GameState::GameOver) gameOverSince_ = -1;
    if (state == GameState::Prepare && gameManager->IsPrepareGame && tap) {
        gameManager->StartGame(false, true);
    } else if (state == GameState::GameOver) {
        // The first GameOver frame stamps the time, so with a retryDelay of 1.5 a tap 1.4 seconds
        // later is ignored.
        if (gameOverSince_ < 0) gameOverSince_ = Time::time();
        if (tap && Time::time() - gameOverSince_ >= retryDelay) gameManager->RestartGame(0.2f);
    }
}

}  // namespace zorvik
