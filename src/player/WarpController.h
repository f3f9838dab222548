#pragma once
// WarpController: the warp item. It is never picked up: touching it queues a warp
// of the player one row forward, onto the nearest safe plane of the next row.

#include "world/ItemController.h"

namespace zorvik {

class WarpController final : public ItemController {
    ZV_COMPONENT(WarpController)
public:
    WarpController();

    // Queues the warp for the touching player with the plane the item lies on; always
    // true, so the generic pick-up never takes or removes the item.
    bool OnPreProcess(Collider& other) override;
};

}  // namespace zorvik
