#include "player/Buff.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"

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
    DestroyParticle();
    GameObject& effect = Instantiate(*particleTemplate, trans.position(), Quaternion::Euler(-90, 0, 0));
    effect.transform().SetParent(&trans, true);
    particleInst = effect.GetComponent<ParticleSystem>();
    if (particleInst) particleInst->Play();
}

void Buff::Start() {
    DestroyAfterDelay::Start();
    OnSpawn.Invoke(*this);
}

void Buff::OnDestroy() {
    OnDeSpawn.Invoke(*this);
    DestroyParticle();
}

void Buff::DestroyParticle() {
    if (particleInst) Destroy(particleInst->gameObject());
    particleInst = {};
}

}  // namespace zorvik
