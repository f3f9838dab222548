#pragma once
// Scene-wide look: ambient light, distance fog and the sky material. The sky
// is a two-colour gradient material (Material::CreateSky); a map change blends
// it towards the new map's sky with Material::Lerp, or with BlendSkyTowards.

#include "platform/math/Geometry.h"
#include "platform/render/Material.h"

namespace zorvik {

class RenderSettings {
public:
    static Color ambientLight() { return ambient_; }
    static void SetAmbientLight(Color c) { ambient_ = c; }

    static bool fog() { return fog_; }
    static void SetFog(bool on) { fog_ = on; }
    static Color fogColor() { return fogColor_; }
    static void SetFogColor(Color c) { fogColor_ = c; }
    static float fogStartDistance() { return fogStart_; }
    static float fogEndDistance() { return fogEnd_; }
    static void SetFogDistances(float start, float end) { fogStart_ = start; fogEnd_ = end; }
    // How much of a surface at `distance` is hidden by fog, 0..1 (linear fog).
    static float FogFactor(float distance);

    // The scene's sky. Never null: a default gradient until one is set.
    static const MaterialRef& skybox();
    static void SetSkybox(MaterialRef sky);
    // Moves the sky's colours a fraction t of the way towards `target`.
    static void BlendSkyTowards(const Material& target, float t);
    // The sky's colour for a view direction (y up): bottom colour at and below
    // the horizon, rising to the top colour overhead.
    static Color SkyColor(Vector3 direction);

    // Back to the defaults (between scenes and tests).
    static void Reset();

private:
    static inline Color ambient_ = Color(0.45f, 0.47f, 0.52f, 1);
    static inline bool fog_ = false;
    static inline Color fogColor_ = Color(0.75f, 0.8f, 0.9f, 1);
    static inline float fogStart_ = 20;
    static inline float fogEnd_ = 80;
    static inline MaterialRef skybox_;
};

}  // namespace zorvik
