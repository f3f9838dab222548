#include "flow/CameraController.h"

#include "flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace zorvik {

void CameraController::OnEnable() { GameManager::GameStateChanged.Add(this, &CameraController::OnGameStateChanged); }
void CameraController::OnDisable() {
    GameManager::GameStateChanged.Remove(this, &CameraController::OnGameStateChanged);
}

void CameraController::OnGameStateChanged(GameState newState, GameState) {
    // A continue puts the player back at the last retired row, behind where the
    // camera has got to; it catches up at once instead of leaving the player below
    // the buttons or off the screen.
    if (newState != GameState::Playing || !parentPlayer) return;
    Vector3 p = transform().position();
    transform().SetPosition({p.x, p.y, parentPlayer->position().z + originalDeltaZ});
}

void CameraController::Start() {
    if (gameManager) jumpDistance = gameManager->jumpDistance;
    if (parentPlayer) originalDeltaZ = transform().position().z - parentPlayer->position().z;
}

void CameraController::LateUpdate() {
    if (!parentPlayer || (gameManager && gameManager->gameState() == GameState::GameOver)) return;
    float a = transform().position().z - parentPlayer->position().z;
    float limit = originalDeltaZ - jumpDistance;
    if (a < limit) transform().Translate(Vector3{0, 0, 1} * ((limit - a) * Time::smoothDeltaTime()), Space::World);
}

}  // namespace zorvik
