#pragma once
// Outline: draws its graphic's silhouette four times, offset by `effectDistance`
// (reference units) in each diagonal, in `effectColor`, under the graphic.

#include "platform/core/Component.h"
#include "platform/math/Geometry.h"
#include "platform/math/Vector.h"

namespace zorvik {

class Outline : public Component {
    ZV_COMPONENT(Outline)
public:
    Color effectColor() const { return color_; }
    void SetEffectColor(Color c) { color_ = c; }
    Vector2 effectDistance() const { return distance_; }
    void SetEffectDistance(Vector2 d) { distance_ = d; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool e) { enabled_ = e; }

private:
    Color color_{0, 0, 0, 0.5f};
    Vector2 distance_{1, -1};
    bool enabled_ = true;
};

}  // namespace zorvik
