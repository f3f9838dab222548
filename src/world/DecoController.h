#pragma once
// DecoController: one decoration/item slot of a plane. Its child named "Up"
// marks the surface items, decorations and the player stand on. It asks the
// item manager for its decorations when its plane starts.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "world/DecoType.h"

namespace zorvik {

struct LevelInfo;

class DecoController final : public Behaviour {
    ZV_COMPONENT(DecoController)
public:
    std::vector<DecoSubType> subtype;               // kinds allowed for the main decoration
    std::vector<DecoSubType> childSubtypeOnGround;  // kinds allowed on top of a ground patch
    float childOffsetYOnGround = 0.03f;
    bool notCreateItem = false;
    bool notCreateDeco = false;
    Ref<GameObject> ForceDecoratorItemObj;     // when set, always the main decoration
    Ref<GameObject> ForceSubDecoratorItemObj;  // when set, always the decoration on top

    // Decorates the slot with the level's frequency: a main decoration, and on a
    // ground-like one maybe a second, smaller one.
    void Spawn(const LevelInfo& info);
    // The kinds that carry a decoration on top.
    static bool CheckChildDecorator(DecoSubType type);
    // Hides the decorations of an earlier start, for a plane taken from the pool;
    // the item manager wakes them for later placements of their templates.
    void ClearDecorations();

    // The slot's "Up" marker, or null when the slot has none.
    Transform* Up() const { return transform().Find("Up"); }
};

}  // namespace zorvik
