#pragma once
// Rotate: spins its object about a world axis at a steady speed.

#include "platform/core/Behaviour.h"
#include "platform/math/Vector.h"

namespace zorvik {

class Rotate : public Behaviour {
    ZV_COMPONENT(Rotate)
public:
    Vector3 direction{0, 1, 0};   // the axis, in world space
    float rotateSpeed = 90;       // degrees per second

protected:
    void Update() override;
};

}  // namespace zorvik
