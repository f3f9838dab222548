#pragma once
// Small changes a test makes to the real field: bare planes, items put on them,
// planes sent out of the field.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "world/Deco.h"
#include "world/DecoController.h"
#include "world/ItemController.h"
#include "world/ItemManager.h"
#include "world/PlaneController.h"

namespace zorvik::test {

// Takes every item and decoration off the plane.
inline void Bare(PlaneController& plane) {
    std::vector<ItemController*> items;
    plane.gameObject().GetComponentsInChildren(items, true);
    std::vector<Deco*> decos;
    plane.gameObject().GetComponentsInChildren(decos, true);
    // By handle: a decoration may sit on another and go with it.
    std::vector<Ref<GameObject>> doomed;
    for (ItemController* i : items) doomed.emplace_back(i->gameObject());
    for (Deco* d : decos) doomed.emplace_back(d->gameObject());
    for (const Ref<GameObject>& g : doomed)
        if (g) DestroyImmediate(*g);
}

// Places an item of `type` on the plane's first slot through the item manager.
inline ItemController& Put(PlaneController& plane, ItemType type) {
    DecoController* slot = plane.GetComponentInChildren<DecoController>();
    EXPECT_NE(slot, nullptr);
    std::vector<ItemProbability> only = {{type, 1}};
    EXPECT_TRUE(ItemManager::Instance()->Spawn(slot->transform(), 1.0f, only));
    ItemController* item = slot->GetComponentInChildren<ItemController>();
    EXPECT_NE(item, nullptr);
    EXPECT_EQ(item->type, type);
    return *item;
}

// Out of the field: a plane past the row's end retires itself on its next frame.
inline void SendAway(PlaneController& plane) {
    Vector3 p = plane.transform().position();
    plane.transform().SetPosition({100, p.y, p.z});
}

}  // namespace zorvik::test
