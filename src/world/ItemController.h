#pragma once
// ItemController: the behaviour on every item lying on a plane. When the player
// touches it, the item is taken (coin sound, burst, removal) unless the kind
// handles the contact itself; the kinds below add their effect.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "world/ItemType.h"

namespace zorvik {

class PlayerController;

class ItemController : public Behaviour {
    ZV_COMPONENT(ItemController)
public:
    ItemType type = ItemType::None;
    Ref<GameObject> crachParticle;  // burst where the item was taken; none for no burst
    float yOffset = 0;              // extra height above the slot's "Up" marker
    // The template this one was made from: a taken item waits hidden under its slot
    // and is woken for the next item of its kind instead of a new copy being made.
    Ref<GameObject> source;

    // True when the kind handled the contact itself: no sound, no burst, not removed.
    virtual bool OnPreProcess(Collider& other);
    // Runs after every accepted contact.
    virtual void OnPostProcess(Collider& other);
    // Takes the item off its plane: hidden for reuse, or destroyed when it has no manager.
    void Remove();

protected:
    void OnTriggerEnter(Collider& other) override;
};

// Coins: a big coin pays 10, a coin 1.
class GoldController : public ItemController {
    ZV_COMPONENT(GoldController)
public:
    void OnPostProcess(Collider& other) override;
};

// The player's living controller behind a contact outside GameOver, or null when the
// contact is to be ignored (not a solid, enabled collider tagged "Player").
PlayerController* LivingPlayerOf(Collider& other);

}  // namespace zorvik
