#include "flow/PlayerInvisibleDetector.h"

#include "flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "player/PlayerController.h"

namespace zorvik {

bool PlayerInvisibleDetector::IsOutOfView(float x, float w) {
    float margin = w * 300.0f / 1440.0f;
    bool inView = x - margin < w && x + margin > 0;
    return !inView;
}

void PlayerInvisibleDetector::Start() {
    if (GameObject* go = GameObject::FindWithTag("GameManager")) gameManager = go->GetComponent<GameManager>();
}

void PlayerInvisibleDetector::Update() {
    if (!gameManager) return;
    PlayerController* c = gameManager->playerController.Get();
    Camera* cam = Camera::main();
    if (!c || !cam) return;
    // A pending or running warp does not hold the check back: a warp that cannot
    // start must not keep a player riding off the screen in a run that never ends.
    if (!c->IsTouchEnabled() || gameManager->gameState() != GameState::Playing || !c->IsJumpReady() || c->IsDead)
        return;
    float x = cam->WorldToScreenPoint(transform().position()).x;
    if (!IsOutOfView(x, static_cast<float>(Screen::width()))) return;
    c->Die(DeathType::OutOfView);
    c->Prepare(Vector3::zero());
}

}  // namespace zorvik
