/*
 * Settles a player's touch in OnPreProcess, where the magnet is weighed first, then the shield,
 * then damage; each path returns true. OnDownTrap and OnUpTrap toggle the box collider that such
 * touches depend on.
 */
#include "player/TrapController.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/kit/ScoreManager.h"
#include "platform/kit/SoundManager.h"
#include "platform/physics/BoxCollider.h"
#include "player/PlayerController.h"
#include "world/Burst.h"

namespace zorvik {

TrapController::TrapController() {
    type = ItemType::Trap;
    Expose("OnDownTrap", &TrapController::OnDownTrap);
    Expose("OnUpTrap", &TrapController::OnUpTrap);
}

void TrapController::Start() {
    if (Animator* animator = GetComponent<Animator>()) animator->SetEnabled(Random::Range(0, 2) == 1);
}

void TrapController::OnDownTrap() {
    if (BoxCollider* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
}

void TrapController::OnUpTrap() {
    if (BoxCollider* box = GetComponent<BoxCollider>()) box->SetEnabled(true);
}

bool TrapController::OnPreProcess(Collider& other) {
    PlayerController* player = other.GetComponentInParent<PlayerController>();
    if (!player) return true;
    bool escape = false;
    // With the magnet active, finding no landing plane ends the touch before the shield is tested;
    // a plane free of damage only sets escape.
    if (player->MagnetActive()) {
        GameObject* plane = player->FindMagnetPlane();
        if (!plane) return true;
        escape = !PlayerController::CheckDamage(*plane);
    }
    // Tested before escape, so a shielded player still breaks the trap and scores 1 when the
    // magnet would have spared it.
    if (player->HasBuff(BuffType::Shield)) {
        ShowBurst(crachParticle, transform().position());
        Remove();
        if (ScoreManager* score = ScoreManager::Instance()) score->AddScore(1);
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->nothing, true, 1);
        return true;
    }
    if (escape) return true;
    // The push is up and back, against the +z in which rows advance; a hit that returns false
    // makes no sound.
    if (player->ReciveDamage({0, 3, -7}, DeathCause::Trap))
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->bomb, true, 1);
    return true;
}

}  // namespace zorvik
