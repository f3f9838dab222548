#pragma once
// FitToScreen: shrinks its object, evenly, just enough for `content` (a size in
// the canvas's reference units, centred on the object) to show whole on the
// screen with `margin` to spare. A tall dialog made for a portrait phone then
// stays usable in a short or landscape window; where it fits it keeps scale 1.

#include "platform/core/Behaviour.h"
#include "platform/math/Vector.h"

namespace zorvik {

class FitToScreen : public Behaviour {
    ZV_COMPONENT(FitToScreen)
public:
    Vector2 content{900, 1300};
    float margin = 40;

    // The scale that fits `content` into a visible area of `visible` units.
    static float ScaleFor(Vector2 content, Vector2 visible, float margin);

protected:
    void LateUpdate() override;
};

}  // namespace zorvik
