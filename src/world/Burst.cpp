/*
 * Shows a particle burst and takes it away after a second. With an ItemManager the burst is taken
 * from its pool or made on a miss, then BurstLife shows it, waits, hides it and returns it.
 * Without one, each burst is made and destroyed.
 */
#include "world/Burst.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"
#include "world/ItemManager.h"
#include "world/PoolHolder.h"

namespace zorvik {

void ShowBurst(const Ref<GameObject>& burstTemplate, Vector3 position) {
    if (!burstTemplate) return;
    ItemManager* items = ItemManager::Instance();
    if (!items) {
        GameObject& burst = Instantiate(*burstTemplate, position, Quaternion::Euler(-90, 0, 0));
        if (auto* particles = burst.GetComponent<ParticleSystem>()) particles->Play();
        Destroy(burst, 1.0f);
        return;
    }
    GameObject* burst = items->TakeBurst(*burstTemplate);
    if (burst) PoolHolder::Unpark(*burst);
    if (!burst) {
        burst = &Instantiate(*burstTemplate, position, Quaternion::Euler(-90, 0, 0));
        // Added once, when the burst is made, so Show below finds it on reused bursts too.
        burst->AddComponent<BurstLife>().source = burstTemplate;
    }
    burst->GetComponent<BurstLife>()->Show(position);
}

void BurstLife::Show(Vector3 position) {
    transform().SetPositionAndRotation(position, Quaternion::Euler(-90, 0, 0));
    gameObject().SetActive(true);
    if (auto* particles = GetComponent<ParticleSystem>()) {
        // Clears particles left from the last use before playing again.
        particles->Stop(ParticleStopBehavior::StopEmittingAndClear);
        particles->Play();
    }
    // Drops an earlier timer, which would hide this showing too soon.
    StopCoroutine("CRHide");
    StartCoroutine(CRHide(), "CRHide");
}

Routine BurstLife::CRHide() {
    co_await WaitForSeconds(1.0f);
    gameObject().SetActive(false);
    if (ItemManager* items = ItemManager::Instance()) items->ReturnBurst(gameObject());
}

}  // namespace zorvik
