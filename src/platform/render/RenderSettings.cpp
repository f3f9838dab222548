/*
 * Holds the fog and sky arithmetic over one set of static settings. The sky material is made on
 * first use, and the sky functions reach it through skybox(), so they work before one is set.
 */
#include "platform/render/RenderSettings.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace zorvik {

namespace {
MaterialRef DefaultSky() { return Material::CreateSky(Color::Hex(0x4A7FC1), Color::Hex(0xCFE3F2), "DefaultSky"); }
}  // namespace

// With the default distances of 20 and 80, a surface at 35 gives (35 - 20) / 60 = 0.25.
float RenderSettings::FogFactor(float distance) {
    if (!fog_) return 0;
    // Equal or reversed distances become a hard edge at fogEnd_, which also avoids dividing by
    // zero.
    if (fogEnd_ <= fogStart_) return distance >= fogEnd_ ? 1.0f : 0.0f;
    return Mathf::Clamp01((distance - fogStart_) / (fogEnd_ - fogStart_));
}

const MaterialRef& RenderSettings::skybox() {
    if (!skybox_) skybox_ = DefaultSky();
    return skybox_;
}

void RenderSettings::SetSkybox(MaterialRef sky) { skybox_ = sky ? std::move(sky) : DefaultSky(); }

void RenderSettings::BlendSkyTowards(const Material& target, float t) {
    // Changes the material in place, so other holders of the same MaterialRef see the blend too.
    Material& sky = *skybox();
    sky.Lerp(sky, target, t);
}

Color RenderSettings::SkyColor(Vector3 direction) {
    const Material& sky = *skybox();
    Vector3 d = direction.Normalized();
    float up = Mathf::Clamp01(d.y);
    // The floor keeps the horizon at the bottom colour: pow(0, 0) would be 1 and give the top
    // colour there.
    float t = std::pow(up, std::max(sky.skyExponent, 0.01f));
    return Color::Lerp(sky.skyBottomColor, sky.color, t);
}

void RenderSettings::Reset() {
    ambient_ = Color(0.45f, 0.47f, 0.52f, 1);
    fog_ = false;
    fogColor_ = Color(0.75f, 0.8f, 0.9f, 1);
    fogStart_ = 20;
    fogEnd_ = 80;
    skybox_ = DefaultSky();
}

}  // namespace zorvik
