#pragma once
// Collider: the shape of an object for the physics world. A collider is either
// solid (bodies are pushed out of it and collisions are reported) or a trigger
// (overlaps are only reported). It belongs to the nearest Rigidbody on its
// object or an ancestor; with none it is static.

#include "platform/core/Component.h"
#include "platform/math/Geometry.h"

namespace zorvik {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override = default;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value) { enabled_ = value; }
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value) { isTrigger_ = value; }

    // The world-space axis-aligned box that encloses the shape.
    virtual Bounds bounds() const = 0;
    // The body this collider moves with: a Rigidbody on its object or the nearest ancestor.
    Rigidbody* attachedRigidbody() const;

protected:
    void OnAttached() override;
    void OnDetached() override;
    // For shapes whose settings change: the physics world takes the bounds again.
    void ShapeChanged() { boundsVersion_ = kNoBounds; }

private:
    friend class PhysicsWorld;

    bool enabled_ = true;
    bool isTrigger_ = false;

    // Bookkeeping of the physics world.
    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;
    std::uint64_t chainKey_ = 0;      // identity of the ancestor chain when the body was looked up
    std::uint64_t bodyVersion_ = 0;   // the world's body-set version at that time
    Rigidbody* cachedBody_ = nullptr;
    // The transform's version when the world last took the bounds: a collider that
    // has not moved keeps them.
    static constexpr std::uint64_t kNoBounds = ~0ull;
    std::uint64_t boundsVersion_ = kNoBounds;
};

}  // namespace zorvik
