#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/math/Float4.h"

namespace zorvik {

Bounds BoxCollider::BoundsAndOffset(Float4& centreOffset) const {
    const auto& m = transform().localToWorldMatrix().m;  // m[column][row]
    // The affine part written out a column at a time, the three world axes side by
    // side: this runs for every collider that moved, every step.
    const Float4 c0 = LoadFloat4(m[0]), c1 = LoadFloat4(m[1]), c2 = LoadFloat4(m[2]), c3 = LoadFloat4(m[3]);
    const Vector3 k = center_;
    centreOffset = c0 * k.x + c1 * k.y + c2 * k.z;
    const Float4 centre = centreOffset + c3;
    // Each world axis gathers the projections of the three box axes.
    const Float4 size = Abs(c0) * std::abs(size_.x) + Abs(c1) * std::abs(size_.y) + Abs(c2) * std::abs(size_.z);
    return Bounds({centre[0], centre[1], centre[2]}, {size[0], size[1], size[2]});
}

}  // namespace zorvik
