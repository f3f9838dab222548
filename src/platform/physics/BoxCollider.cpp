#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/core/Transform.h"

namespace zorvik {

Bounds BoxCollider::bounds() const {
    const Matrix4x4& m = transform().localToWorldMatrix();
    // The affine part by hand: this runs for every collider every step.
    Vector3 c;
    for (int r = 0; r < 3; ++r) c[r] = m.m[0][r] * center_.x + m.m[1][r] * center_.y + m.m[2][r] * center_.z + m.m[3][r];
    Vector3 h{std::abs(size_.x) * 0.5f, std::abs(size_.y) * 0.5f, std::abs(size_.z) * 0.5f};
    // Each world axis gathers the projections of the three box axes.
    Vector3 e;
    for (int r = 0; r < 3; ++r)
        e[r] = std::abs(m.m[0][r]) * h.x + std::abs(m.m[1][r]) * h.y + std::abs(m.m[2][r]) * h.z;
    return Bounds(c, e * 2.0f);
}

}  // namespace zorvik
