#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/core/Transform.h"

namespace zorvik {

Bounds BoxCollider::bounds() const {
    const auto& m = transform().localToWorldMatrix().m;  // m[column][row]
    const Vector3 k = center_;
    // The affine part written out: this runs for every collider every step.
    const Vector3 c{m[0][0] * k.x + m[1][0] * k.y + m[2][0] * k.z + m[3][0],
                    m[0][1] * k.x + m[1][1] * k.y + m[2][1] * k.z + m[3][1],
                    m[0][2] * k.x + m[1][2] * k.y + m[2][2] * k.z + m[3][2]};
    const float hx = std::abs(size_.x), hy = std::abs(size_.y), hz = std::abs(size_.z);
    // Each world axis gathers the projections of the three box axes.
    const Vector3 size{std::abs(m[0][0]) * hx + std::abs(m[1][0]) * hy + std::abs(m[2][0]) * hz,
                       std::abs(m[0][1]) * hx + std::abs(m[1][1]) * hy + std::abs(m[2][1]) * hz,
                       std::abs(m[0][2]) * hx + std::abs(m[1][2]) * hy + std::abs(m[2][2]) * hz};
    return Bounds(c, size);
}

}  // namespace zorvik
