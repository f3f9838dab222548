// PlayerController's warp: the queue of pending warps, the detection box one row
// ahead, and the shrink onto the next row's plane and the grow back there.

#include "player/PlayerController.h"

#include "flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/kit/ScoreManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "player/Buff.h"
#include "player/PlaneDetect.h"
#include "world/AppSettings.h"
#include "world/DecoController.h"
#include "world/PlaneController.h"

namespace zorvik {
namespace {

constexpr float kShrinkSeconds = 0.3f;
constexpr float kGrowSeconds = 0.3f;

}  // namespace

BoxCollider* PlayerController::DetectBox() const {
    return DetectPlaneObj ? DetectPlaneObj->GetComponent<BoxCollider>() : nullptr;
}

void PlayerController::StartDetectCollision() {
    BoxCollider* box = DetectBox();
    if (!box || !gameManager) return;
    float flip = gameManager->CameraPivot ? gameManager->CameraPivot->transform().localScale().x : 1.0f;
    float d = gameManager->jumpDistance;
    box->SetCenter({-4 * flip, 0, d * 0.5f + 1});
    box->SetSize({6, 1, d});
    box->SetEnabled(false);
}

void PlayerController::Warp(PlaneController* plan) {
    if (IsDead) return;
    // From now on the box collects the planes that are in it or come into it.
    if (DetectPlane) DetectPlane->plans.clear();
    if (BoxCollider* box = DetectBox()) box->SetEnabled(true);
    if (!pendingWarpPlans.Contains(plan)) pendingWarpPlans.Enqueue(plan);
}

void PlayerController::StartWarpIfDue() {
    if (isTouched || State() != GameState::Playing || IsDead || pendingWarpPlans.empty() || bWarp) return;
    bWarp = true;
    pendingWarpPlans.Dequeue();
    // The magnet boxes come back with the next tap if the magnet is still on.
    if (AppSettings::GameMasterOn() || HasBuff(BuffType::Magnet)) {
        if (FirstMagnetCollider) FirstMagnetCollider->SetEnabled(false);
        if (MagnetCollider) MagnetCollider->SetEnabled(false);
    }
    if (childPlayer) SetBuffParticleScale(Vector3::zero());
    StartCoroutine(CRstartWarp(), "CRstartWarp");
}

void PlayerController::AbortWarp() {
    bWarp = false;
    Vector3 ps = transform().parent() ? transform().parent()->lossyScale() : Vector3::one();
    transform().SetLocalScale({startScale.x / ps.x, startScale.y / ps.y, startScale.z / ps.z});
    SetBuffParticleScale(Vector3::one());
    if (BoxCollider* box = DetectBox()) box->SetEnabled(false);
    if (DetectPlane) DetectPlane->ClearPlane();
}

void PlayerController::SetBuffParticleScale(Vector3 scale) {
    for (Buff* buff : GetAllBuff())
        if (ParticleSystem* effect = buff->particleInst.Get()) effect->transform().SetLocalScale(scale);
}

Routine PlayerController::CRstartWarp() {
    float elapsed = 0;
    do {
        elapsed += Time::deltaTime();
        transform().SetLocalScale(Vector3::Lerp(transform().localScale(), Vector3::zero(), elapsed / kShrinkSeconds));
        co_await NextFrame();
    } while (elapsed < kShrinkSeconds);
    // Hit while shrinking: a dead player stays where the hit left it.
    if (IsDead) {
        AbortWarp();
        co_return;
    }

    // A forward move like a tap's.
    ++count;
    if (gameManager) gameManager->UpdateSpawner(false);

    GameObject* p = DetectPlane ? DetectPlane->plane() : nullptr;
    PlaneController* c = p ? PlaneController::Of(*p) : nullptr;
    if (!c) {
        // Nothing came through the box: the warp drops the player.
        bWarp = false;
        if (rigidBody) rigidBody->SetIsKinematic(false);
        Die(DeathType::Fall);
        co_return;
    }
    Transform& plane = c->transform();
    transform().SetParent(&plane, true);
    // On p's standing point: its centre across and along the row, at the height of
    // the "Up" marker of its slots.
    Vector3 stand = plane.InverseTransformPoint(p->transform().position());
    if (DecoController* slot = p->GetComponentInChildren<DecoController>())
        if (Transform* up = slot->Up()) stand.y = plane.InverseTransformPoint(up->position()).y;
    transform().SetLocalPosition(stand);
    // The local scale that gives the player its starting size under the plane.
    Vector3 ps = plane.localScale();
    Vector3 scale{startScale.x / ps.x, startScale.y / ps.y, startScale.z / ps.z};
    StartCoroutine(CRendWarp(scale, c), "CRendWarp");

    if (DetectPlaneObj && gameManager)
        DetectPlaneObj->transform().Translate({0, 0, gameManager->jumpDistance}, Space::World);
    if (BoxCollider* box = DetectBox()) box->SetEnabled(false);
    if (DetectPlane) DetectPlane->ClearPlane();
}

Routine PlayerController::CRendWarp(Vector3 Scale, Ref<PlaneController> plan) {
    float elapsed = 0;
    do {
        elapsed += Time::deltaTime();
        transform().SetLocalScale(Vector3::Lerp(Vector3::zero(), Scale, elapsed / kGrowSeconds));
        SetBuffParticleScale(Vector3::zero());
        co_await NextFrame();
    } while (elapsed < kGrowSeconds);
    SetBuffParticleScale(Vector3::one());
    bWarp = false;
    // Scored as a landing on the plane would be, unless a hit came first.
    if (plan && !IsDead)
        if (ScoreManager* score = ScoreManager::Instance()) score->AddScore(LandingScore(plan->type));
}

}  // namespace zorvik
