#pragma once
// MagnetController, ShieldController: the magnet and shield items. Taking one
// gives the touching player the buff of the item's kind for `duration` seconds.

#include "world/ItemController.h"

namespace zorvik {

class MagnetController : public ItemController {
    ZV_COMPONENT(MagnetController)
public:
    float duration = 8;

    // FIXME: hands the buff to the player once the buff manager exists; until then
    // the item is taken (sound, burst, removal) without an effect.
    void OnPostProcess(Collider& other) override { ItemController::OnPostProcess(other); }
};

class ShieldController : public MagnetController {
    ZV_COMPONENT(ShieldController)
};

}  // namespace zorvik
