#pragma once
// DecoController: one decoration/item slot of a plane. Its child named "Up"
// marks the surface items, decorations and the player stand on.

#include <vector>

#include "platform/core/Behaviour.h"
#include "world/DecoType.h"

namespace zorvik {

class DecoController : public Behaviour {
    ZV_COMPONENT(DecoController)
public:
    std::vector<DecoSubType> subtype;               // kinds allowed for the main decoration
    std::vector<DecoSubType> childSubtypeOnGround;  // kinds allowed on top of a ground patch
    float childOffsetYOnGround = 0.03f;
    bool notCreateItem = false;
    bool notCreateDeco = false;

    // The slot's "Up" marker, or null when the slot has none.
    Transform* Up() const { return transform().Find("Up"); }
};

}  // namespace zorvik
