/*
 * Keeps the one gravity value, which each new PhysicsWorld resets, and forwards box queries to the
 * current world.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"

namespace zorvik {

Vector3 Physics::gravity_ = Physics::kDefaultGravity;

int Physics::OverlapBox(const Bounds& box, std::vector<Collider*>& results, QueryTriggerInteraction triggers) {
    // The list may already hold entries, so only its growth is counted.
    std::size_t before = results.size();
    if (PhysicsWorld* world = PhysicsWorld::Current())
        world->OverlapBox(box, results, triggers == QueryTriggerInteraction::Collide);
    return static_cast<int>(results.size() - before);
}

}  // namespace zorvik
