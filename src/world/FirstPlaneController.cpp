/*
 * Moves the start platform along z with coroutines. Start notes the resting place and steps 15
 * units back; the change to Playing starts the glide to that place, and its end starts two
 * independent waits, one that allows the jump and one that retreats after it. All of them share
 * initialPos, the resting place, and backZ, where the retreat ends.
 */
#include "world/FirstPlaneController.h"

#include "flow/GameManager.h"
#include "platform/core/Time.h"
#include "player/PlayerController.h"

namespace zorvik {

void FirstPlaneController::OnEnable() { GameManager::GameStateChanged.Add(this, &FirstPlaneController::OnGameStateChanged); }
void FirstPlaneController::OnDisable() {
    GameManager::GameStateChanged.Remove(this, &FirstPlaneController::OnGameStateChanged);
}

void FirstPlaneController::Start() {
    initialPos = transform().position();
    transform().Translate({0, 0, -15}, Space::World);
    backZ = transform().position().z;
}

void FirstPlaneController::OnGameStateChanged(GameState newState, GameState) {
    if (newState == GameState::Playing) StartCoroutine(WaitAndAppear(), "WaitAndAppear");
}

Routine FirstPlaneController::WaitAndAppear() {
    co_await NextFrame();
    Vector3 startPos = transform().position();
    Vector3 endPos = initialPos;
    float duration = playerController ? playerController->waitTimeToEnableTouch : 0.5f;
    // Time is added before each move, so the last pass has t at or past duration. A duration of 0
    // skips the loop, and nothing is divided by it.
    for (float t = 0; t < duration;) {
        t += Time::deltaTime();
        transform().SetPosition(Vector3::Lerp(startPos, endPos, t / duration));
        co_await NextFrame();
    }
    StartCoroutine(WaitJump(1), "WaitJump");
    StartCoroutine(WaitAndHide(), "WaitAndHide");
}

Routine FirstPlaneController::WaitJump(float delay) {
    co_await WaitForSeconds(delay);
    if (playerController) playerController->isStartJumpReady = true;
}

Routine FirstPlaneController::WaitAndHide() {
    while (!playerController || !playerController->IsJumping()) co_await NextFrame();
    co_await WaitForSeconds(0.5);
    do {
        // At 15 units a second, the 15 units back from the resting place take about one second.
        transform().SetLocalPosition(transform().localPosition() + Vector3{0, 0, -15} * Time::deltaTime());
        co_await NextFrame();
    } while (transform().localPosition().z > backZ);
}

void FirstPlaneController::Continue() {
    transform().SetPosition(initialPos);
    transform().Translate({0, 0, -15}, Space::World);
    // The retreat stops at backZ, so it is measured again for the new place.
    backZ = transform().position().z;
    if (playerController) playerController->Prepare({0, 15, initialPos.z});
}

void FirstPlaneController::ChangeToFirstPlane(MapType type) {
    for (FirstPlanType& look : mapTypeForFirstPlan)
        if (look.go) look.go->SetActive(look.type == type);
}

}  // namespace zorvik
