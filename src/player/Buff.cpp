/*
 * Carries a power-up through repeated lives, reusing the object and its particle effect. `living_`
 * guards the farewell: running out of time leads to `End`, destruction leads to `OnDestroy`, and
 * whichever comes first clears the flag, so `OnDeSpawn` fires once per life. `BeginLife` sets it
 * again before the next one.
 */
#include "player/Buff.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"
#include "world/PoolHolder.h"

namespace zorvik {

BuffType Buff::ItemToBuff(ItemType item) {
    switch (item) {
        case ItemType::Shield: return BuffType::Shield;
        case ItemType::Magnet: return BuffType::Magnet;
        default: return BuffType::None;
    }
}

ItemType Buff::BuffToItem(BuffType buff) {
    switch (buff) {
        case BuffType::Shield: return ItemType::Shield;
        case BuffType::Magnet: return ItemType::Magnet;
        default: return ItemType::None;
    }
}

ItemType Buff::BuffToItem() const { return BuffToItem(type); }

void Buff::SpawnParticle(Transform& trans) {
    if (!particleTemplate) return;
    ParticleSystem* kept = particleInst.Get();
    // An effect already being destroyed counts as missing, so a new one is made.
    if (kept && kept->gameObject().isBeingDestroyed()) kept = nullptr;
    if (!kept) {
        DestroyParticle();
        GameObject& effect = Instantiate(*particleTemplate, trans.position(), Quaternion::Euler(-90, 0, 0));
        effect.transform().SetParent(&trans, true);
        particleInst = effect.GetComponent<ParticleSystem>();
        if (particleInst) particleInst->Play();
        return;
    }
    // Placed as a fresh copy would be: at the root first, then under `trans`, keeping
    // the world placement (a warp may have left it at scale zero).
    Transform& effect = kept->transform();
    effect.SetParent(nullptr, true);
    effect.SetPositionAndRotation(trans.position(), Quaternion::Euler(-90, 0, 0));
    effect.SetLocalScale(particleTemplate->transform().localScale());
    effect.SetParent(&trans, true);
    kept->gameObject().SetActive(true);
    // Clearing first keeps particles of the previous life from showing in the new one.
    kept->Stop(ParticleStopBehavior::StopEmittingAndClear);
    kept->Play();
}

void Buff::BeginLife() {
    living_ = true;
    RunStartAgain();
}

void Buff::Start() {
    DestroyAfterDelay::Start();
    OnSpawn.Invoke(*this);
}

void Buff::Expire() { End(); }

void Buff::End() {
    if (!living_) return;
    // Cleared before the event, so a listener that calls `End` again returns at the check above.
    living_ = false;
    OnDeSpawn.Invoke(*this);
    PoolHolder& holder = PoolHolder::Get();
    if (ParticleSystem* effect = particleInst.Get(); effect && !effect->gameObject().isBeingDestroyed()) {
        effect->Stop(ParticleStopBehavior::StopEmittingAndClear);
        holder.Park(effect->gameObject());
    }
    // A buff on its way out is not kept for reuse; `OnDestroy` later finds it no longer living and
    // only removes the effect.
    if (gameObject().isBeingDestroyed()) return;
    holder.Park(gameObject());  // its routines stop with the deactivation
    Ref<Buff> self(*this);
    // A second entry for the same buff could let it be handed out twice.
    if (std::find(holder.buffs.begin(), holder.buffs.end(), self) == holder.buffs.end()) holder.buffs.push_back(self);
}

void Buff::OnDestroy() {
    if (living_) {
        living_ = false;
        OnDeSpawn.Invoke(*this);
    }
    DestroyParticle();
}

void Buff::DestroyParticle() {
    if (particleInst) Destroy(particleInst->gameObject());
    particleInst = {};
}

}  // namespace zorvik
