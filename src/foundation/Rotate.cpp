#include "foundation/Rotate.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace zorvik {

// The step is applied before the current rotation, so the axis stays fixed in
// the world however the object is turned.
void Rotate::Update() { transform().Rotate(direction, rotateSpeed * Time::deltaTime(), Space::World); }

}  // namespace zorvik
