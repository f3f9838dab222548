#pragma once
// TrapController: the trap item. It is never picked up: touching it hurts the
// player unless a shield breaks it or the magnet carries the player to a safe
// plane. Half of the traps move; their animation switches the collider off
// while the spikes are down and on again when they come up.

#include "world/ItemController.h"

namespace zorvik {

class TrapController : public ItemController {
    ZV_COMPONENT(TrapController)
public:
    TrapController();

    bool OnPreProcess(Collider& other) override;
    void OnDownTrap();
    void OnUpTrap();

protected:
    void Start() override;
};

}  // namespace zorvik
