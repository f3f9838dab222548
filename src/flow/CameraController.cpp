#include "flow/CameraController.h"

#include "flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace zorvik {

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
