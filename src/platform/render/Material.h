#pragma once
// Material: how a surface is shaded. One type covers the three shaders the
// renderer has: lit and unlit colour, and the two-colour sky gradient.
// Materials are shared between renderers through MaterialRef; changing a
// shared material changes every renderer that uses it.

#include <memory>
#include <string>

#include "platform/math/Geometry.h"

namespace zorvik {

enum class ShaderKind { Lit, Unlit, SkyGradient };

class Material;
using MaterialRef = std::shared_ptr<Material>;

class Material {
public:
    std::string name;
    ShaderKind shader = ShaderKind::Lit;
    Color color = Color::white();            // base colour; the sky's top colour
    Color emissionColor = Color::black();    // added after lighting
    Color skyBottomColor = Color::white();   // the sky's colour at and below the horizon
    float skyExponent = 1;                   // >1 keeps the top colour higher up the sky
    bool transparent = false;                // blended, drawn after opaque, back to front
    int renderQueue = 0;                     // order among transparent materials

    static MaterialRef Create(Color color, ShaderKind shader = ShaderKind::Lit, std::string name = {});
    static MaterialRef CreateSky(Color top, Color bottom, std::string name = {});
    MaterialRef Copy() const { return std::make_shared<Material>(*this); }

    // Sets every blendable property to start + (end - start) * t, t clamped to [0, 1].
    // `this` may be `start` itself, which makes repeated calls converge on `end`.
    void Lerp(const Material& start, const Material& end, float t);
    // Copies all properties from another material.
    void CopyPropertiesFrom(const Material& other) { *this = other; }
};

}  // namespace zorvik
