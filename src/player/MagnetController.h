#pragma once
// MagnetController, ShieldController: the magnet and shield items. Taking one
// gives the touching player the buff of the item's kind for `duration` seconds.

#include "world/ItemController.h"

namespace zorvik {

class MagnetController : public ItemController {
    ZV_COMPONENT(MagnetController)
public:
    float duration = 8;

    void OnPostProcess(Collider& other) override;
};

// The item's own `type` decides which buff it gives.
class ShieldController : public MagnetController {
    ZV_COMPONENT(ShieldController)
};

}  // namespace zorvik
