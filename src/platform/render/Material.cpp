/*
 * Builds shared colour and sky materials and blends one material's look towards another's.
 */
#include "platform/render/Material.h"

#include "platform/math/Mathf.h"

namespace zorvik {

MaterialRef Material::Create(Color color, ShaderKind shader, std::string name) {
    auto m = std::make_shared<Material>();
    m->color = color;
    m->shader = shader;
    m->name = std::move(name);
    // Set once from the starting alpha: 0.5 makes the material transparent, 1 leaves it opaque.
    m->transparent = color.a < 1.0f;
    return m;
}

MaterialRef Material::CreateSky(Color top, Color bottom, std::string name) {
    auto m = std::make_shared<Material>();
    m->shader = ShaderKind::SkyGradient;
    m->color = top;
    m->skyBottomColor = bottom;
    m->name = std::move(name);
    return m;
}

// Shader, name, transparency and queue stay as they are. With `start` as this material and t =
// 0.5, repeated calls leave 1/2, 1/4, then 1/8 of the difference.
void Material::Lerp(const Material& start, const Material& end, float t) {
    t = Mathf::Clamp01(t);
    // Read everything first: `start` may be this material.
    Color c = Color::Lerp(start.color, end.color, t);
    Color e = Color::Lerp(start.emissionColor, end.emissionColor, t);
    Color b = Color::Lerp(start.skyBottomColor, end.skyBottomColor, t);
    float x = Mathf::Lerp(start.skyExponent, end.skyExponent, t);
    color = c;
    emissionColor = e;
    skyBottomColor = b;
    skyExponent = x;
}

}  // namespace zorvik
