#pragma once
// Light: a directional light (shines along its transform's +z) or a point light
// (falls off to nothing at `range`). The renderer uses the brightest enabled
// directional light and the nearest few point lights.

#include "platform/core/Component.h"
#include "platform/math/Geometry.h"
#include "platform/render/ComponentRegistry.h"

namespace zorvik {

enum class LightType { Directional, Point };

class Light final : public Component {
    ZV_COMPONENT(Light)
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1;
    float range = 10;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value) { enabled_ = value; }
    bool isActiveAndEnabled() const;
    // The light's colour times its intensity, what shading uses.
    Color radiance() const { return color * intensity; }

    static ComponentRegistry<Light>& All();

protected:
    void OnAttached() override { All().Add(*this); }
    void OnDetached() override { All().Remove(*this); }

private:
    bool enabled_ = true;
};

}  // namespace zorvik
