#pragma once
// Physics: the world-wide settings and queries of the physics world.

#include <vector>

#include "platform/math/Geometry.h"

namespace zorvik {

class Collider;

enum class QueryTriggerInteraction { Ignore, Collide };

class Physics {
public:
    static Vector3 gravity() { return gravity_; }
    static void SetGravity(Vector3 g) { gravity_ = g; }
    static constexpr Vector3 kDefaultGravity{0, -9.81f, 0};

    // Appends to `results` every live, enabled collider whose bounds meet `box`
    // (touching counts). Returns how many were appended.
    static int OverlapBox(const Bounds& box, std::vector<Collider*>& results,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

private:
    friend class PhysicsWorld;
    static Vector3 gravity_;
};

}  // namespace zorvik
