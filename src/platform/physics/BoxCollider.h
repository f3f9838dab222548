#pragma once
// BoxCollider: a box given by its centre and size in the object's local space.
// Its bounds follow the object's rotation and scale (a mirrored scale is fine).

#include "platform/physics/Collider.h"

namespace zorvik {

class BoxCollider final : public Collider {
    ZV_COMPONENT(BoxCollider)
public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider&) = default;

    Vector3 center() const { return center_; }
    Vector3 size() const { return size_; }
    void SetCenter(Vector3 c) {
        center_ = c;
        ShapeChanged();
    }
    void SetSize(Vector3 s) {
        size_ = s;
        ShapeChanged();
    }

protected:
    Bounds BoundsAndOffset(Float4& centreOffset) const override;

private:
    Vector3 center_;
    Vector3 size_ = Vector3::one();
};

}  // namespace zorvik
