/*
 * Fills a slot through the item manager and hands its decorations back before the slot is used
 * again. Without a manager nothing is spawned, but clearing still hides what is there.
 */
#include "world/DecoController.h"

#include "platform/core/World.h"
#include "world/Deco.h"
#include "world/ItemManager.h"

namespace zorvik {

bool DecoController::CheckChildDecorator(DecoSubType type) {
    return type == DecoSubType::Ground_Blue || type == DecoSubType::Ground_Brown ||
           type == DecoSubType::Ground_Green || type == DecoSubType::Fancer;
}

void DecoController::Spawn(const LevelInfo& info) {
    ItemManager* items = ItemManager::Instance();
    if (!items) return;
    DecoSubType s = items->SpawnDecorators(transform(), subtype, info, ForceDecoratorItemObj.Get());
    // Max means that nothing was placed, so a lost roll for the main decoration also rules out the
    // one on top.
    if (s != DecoSubType::Max && !childSubtypeOnGround.empty() && CheckChildDecorator(s))
        items->SpawnChildDecorators(transform(), childSubtypeOnGround, false, info, childOffsetYOnGround,
                                    ForceSubDecoratorItemObj.Get());
}

void DecoController::ClearDecorations() {
    ItemManager* items = ItemManager::Instance();
    for (Transform* child : transform().children()) {
        GameObject& go = child->gameObject();
        // A hidden child has been handed back before; recycling it again would list it twice in
        // the pool.
        if (!go.activeSelf() || !go.GetComponent<Deco>()) continue;
        if (items)
            items->RecycleDecoration(go);
        else
            go.SetActive(false);
    }
}

}  // namespace zorvik
