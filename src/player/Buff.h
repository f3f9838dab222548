#pragma once
// Buff: one timed power-up carried by the player. The buff object sits under
// the character model; it plays its particle effect on the model, announces
// itself on its first frame, and removes itself when its time is up (Delay,
// inherited). Whoever destroys it early (a renewal, a hit, a death) gets the
// same farewell: OnDeSpawn, and the effect goes with it.

#include "foundation/DestroyAfterDelay.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "player/BuffType.h"
#include "world/ItemType.h"

namespace zorvik {

class ParticleSystem;
class Transform;

class Buff : public DestroyAfterDelay {
    ZV_COMPONENT(Buff)
public:
    // ---- Set in the template ----
    BuffType type = BuffType::None;
    Ref<GameObject> iconTemplate;      // the HUD's icon while the buff lives
    Ref<GameObject> particleTemplate;  // carries a ParticleSystem

    // ---- State ----
    Ref<ParticleSystem> particleInst;
    Event<Buff&> OnSpawn;
    Event<Buff&> OnDeSpawn;

    // Starts the effect on `trans`, replacing a previous one.
    void SpawnParticle(Transform& trans);
    ItemType BuffToItem() const;

    static BuffType ItemToBuff(ItemType item);
    static ItemType BuffToItem(BuffType buff);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void DestroyParticle();
};

}  // namespace zorvik
