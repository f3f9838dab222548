#pragma once
// Buff: one timed power-up carried by the player. The buff object sits under
// the character model; it plays its particle effect on the model, announces
// itself on its first frame, and ends its life when its time is up (Delay,
// inherited). Whoever ends it early (a renewal, a hit, a death, the model or the
// scene going) gets the same farewell: OnDeSpawn, and the effect goes with it.
//
// A buff is pooled: at its end it waits hidden with the pool holder, its effect
// with it, and the buff manager gives it a new life at the next pick-up of its
// kind, so pick-ups make nothing once each kind has been used. A buff that is
// destroyed while living says the same farewell.

#include "foundation/DestroyAfterDelay.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "player/BuffType.h"
#include "world/ItemType.h"

namespace zorvik {

class ParticleSystem;
class Transform;

class Buff final : public DestroyAfterDelay {
    ZV_COMPONENT(Buff)
public:
    // ---- Set in the template ----
    BuffType type = BuffType::None;
    Ref<GameObject> iconTemplate;      // the HUD's icon while the buff lives
    Ref<GameObject> particleTemplate;  // carries a ParticleSystem

    // ---- State ----
    Ref<ParticleSystem> particleInst;  // kept, hidden, while the buff waits for its next life
    Ref<GameObject> source;            // the template it was made from
    Event<Buff&> OnSpawn;
    Event<Buff&> OnDeSpawn;

    // Starts the effect on `trans`, replacing a previous one.
    void SpawnParticle(Transform& trans);
    // A new life for a kept buff: its next frame is a first frame again (the timer
    // with the Delay set meanwhile, OnSpawn).
    void BeginLife();
    // Ends the life at once: OnDeSpawn, and the buff and its effect hidden with the
    // pool holder. Nothing on a buff that is not living.
    void End();
    bool living() const { return living_; }
    ItemType BuffToItem() const;

    static BuffType ItemToBuff(ItemType item);
    static ItemType BuffToItem(BuffType buff);

protected:
    void Start() override;
    void Expire() override;
    void OnDestroy() override;

private:
    void DestroyParticle();

    bool living_ = true;  // a fresh copy is living; a kept one between its lives is not
};

}  // namespace zorvik
