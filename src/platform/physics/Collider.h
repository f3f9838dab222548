#pragma once
// Collider: the shape of an object for the physics world. A collider is either
// solid (bodies are pushed out of it and collisions are reported) or a trigger
// (overlaps are only reported). It belongs to the nearest Rigidbody on its
// object or an ancestor; with none it is static.

#include "platform/core/Component.h"
#include "platform/math/Float4.h"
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
    void SetEnabled(bool value);
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);

    // The world-space axis-aligned box that encloses the shape.
    Bounds bounds() const {
        Float4 offset;
        return BoundsAndOffset(offset);
    }
    // The body this collider moves with: a Rigidbody on its object or the nearest ancestor.
    Rigidbody* attachedRigidbody() const;

protected:
    // The world box, and its centre less the world position of the transform (the part
    // that the world matrix's linear part gives). While that linear part and the shape
    // stand, a move of the transform only shifts the box: its centre is this offset plus
    // the new world position, to the bit.
    virtual Bounds BoundsAndOffset(Float4& centreOffset) const = 0;
    void OnAttached() override;
    void OnDetached() override;
    void OnActiveInHierarchyChanged() override;
    // For shapes whose settings change: the physics world takes the bounds again.
    void ShapeChanged() { boundsVersion_ = linearVersion_ = kNoBounds; }

private:
    friend class PhysicsWorld;

    bool enabled_ = true;
    bool isTrigger_ = false;

    // Bookkeeping of the physics world.
    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;
    bool touched_ = false;  // enabled, trigger or activation changed since the world's last step
    static constexpr std::uint64_t kNoBounds = ~0ull;
    std::uint64_t lineageVersion_ = kNoBounds;  // the transform's lineage when the body was looked up
    std::uint64_t bodyVersion_ = 0;             // the world's body-set version at that time
    Rigidbody* cachedBody_ = nullptr;
    // The transform's version when the world last took the bounds: a collider that
    // has not moved keeps them.
    std::uint64_t boundsVersion_ = kNoBounds;
    // The transform's linear version when the world last computed the bounds whole: a
    // collider that only moved since shifts them.
    std::uint64_t linearVersion_ = kNoBounds;
};

}  // namespace zorvik
