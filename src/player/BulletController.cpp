/*
 * Moves a bullet, measures its flight and settles what touching the player does. `GetStarted`
 * opens each flight, from `Start` for a new bullet or from the manager for a reused one. Both the
 * distance check and a hit finish in `BecomeFreePlane`, after which `retired_` makes further
 * contacts count for nothing.
 */
#include "player/BulletController.h"

#include <cmath>

#include "flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/kit/ScoreManager.h"
#include "platform/kit/SoundManager.h"
#include "platform/physics/Collider.h"
#include "player/BulletManager.h"
#include "player/PlayerController.h"
#include "world/AppSettings.h"
#include "world/Burst.h"

namespace zorvik {

void BulletController::Start() { GetStarted(); }

void BulletController::GetStarted() {
    // A bullet kept across a retry outlives the game controller it found first.
    if (!gameManager) {
        if (GameObject* go = GameObject::FindWithTag("GameManager")) {
            gameManagerObj = *go;
            if (GameManager* gm = go->GetComponent<GameManager>()) gameManager = *gm;
        }
    }
    stopMoving = false;
    // Must follow the move to the firing position, since the distance flown is measured from here.
    startPosition = transform().position();
}

void BulletController::Update() {
    const GameManager* gm = gameManager.Get();
    if (!stopMoving && !(gm && gm->freezeAllMovement))
        transform().Translate(dir * (speed * Time::deltaTime()), Space::Self);
    // Frozen bullets are measured too: one already far enough goes even while the field stands.
    float reach = gm ? static_cast<float>(gm->disappearBulletZ) : 50.0f;
    // With no game manager the reach is 50: a bullet started at z = 40 leaves play at z = -10.
    if (std::abs(transform().position().z - startPosition.z) >= reach) BecomeFreePlane();
}

void BulletController::BecomeFreePlane() {
    if (retired_) return;
    if (BulletManager* m = manager.Get()) {
        // `Retire` sets `retired_` itself and returns early if it is already set, so the flag must
        // not be set before this call.
        m->Retire(*this);
        return;
    }
    retired_ = true;
    gameObject().SetActive(false);
    Destroy(gameObject(), 0.2f);
}

void BulletController::OnTriggerEnter(Collider& other) {
    if (retired_ || other.isTrigger() || !other.gameObject().CompareTag("Player")) return;
    PlayerController* player = other.gameObject().GetComponent<PlayerController>();
    if (!player || player->IsDead) return;
    bool master = AppSettings::GameMasterOn();
    if (master || player->HasBuff(BuffType::Shield)) {
        BecomeFreePlane();
        if (ScoreManager* score = ScoreManager::Instance()) score->AddScore(1);
        return;
    }
    // Before the first tap of a run (or after a death) a bullet passes harmlessly.
    if (player->IsWaitingForFirstJump()) {
        BecomeFreePlane();
        return;
    }
    ShowBurst(particle, transform().position());
    BecomeFreePlane();
    // The bullet is retired before the damage is dealt, and the sound plays only if the player
    // reports the damage as taken.
    if (player->ReciveDamage({0, 0, -10}, DeathCause::Bullet))
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->bomb, true, 1);
}

}  // namespace zorvik
