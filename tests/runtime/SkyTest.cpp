/*
 * Checks the sky and fog kept in RenderSettings: blending one sky towards another, the gradient by
 * direction, and the fog factor by distance. The settings are static and outlive a test, so each
 * test sets the sky or fog values it depends on before reading them. No engine or window is
 * needed.
 */
#include <gtest/gtest.h>

#include "platform/render/RenderSettings.h"

using namespace zorvik;

namespace {
// Alpha is not compared. The default tolerance leaves room for rounding in the blends.
void ExpectColor(Color a, Color b, float tol = 1e-4f) {
    EXPECT_NEAR(a.r, b.r, tol);
    EXPECT_NEAR(a.g, b.g, tol);
    EXPECT_NEAR(a.b, b.b, tol);
}
}  // namespace

TEST(Sky, BlendMovesPartWayAndReachesTheTargetAtOne) {
    RenderSettings::Reset();
    RenderSettings::SetSkybox(Material::CreateSky(Color(0, 0, 1), Color(1, 1, 1)));
    MaterialRef dusk = Material::CreateSky(Color(1, 0, 0), Color(0, 0, 0));
    RenderSettings::BlendSkyTowards(*dusk, 0.5f);
    ExpectColor(RenderSettings::skybox()->color, Color(0.5f, 0, 0.5f));
    ExpectColor(RenderSettings::skybox()->skyBottomColor, Color(0.5f, 0.5f, 0.5f));
    RenderSettings::BlendSkyTowards(*dusk, 1);
    ExpectColor(RenderSettings::skybox()->color, dusk->color);
    ExpectColor(RenderSettings::skybox()->skyBottomColor, dusk->skyBottomColor);
}

TEST(Sky, RepeatedBlendsFromTheBlendedSkyConverge) {
    // Each step starts from the already blended sky, like a fade over frames.
    RenderSettings::SetSkybox(Material::CreateSky(Color(0, 0, 0), Color(0, 0, 0)));
    MaterialRef target = Material::CreateSky(Color(1, 1, 1), Color(1, 1, 1));
    float last = 0;
    for (int i = 1; i <= 10; ++i) {
        RenderSettings::BlendSkyTowards(*target, 0.1f * static_cast<float>(i));
        float now = RenderSettings::skybox()->color.r;
        EXPECT_GE(now, last);
        last = now;
    }
    EXPECT_FLOAT_EQ(last, 1.0f);
}

TEST(Sky, BlendDoesNotChangeTheTargetOrOtherUsers) {
    MaterialRef a = Material::CreateSky(Color(0, 0, 0), Color(0, 0, 0));
    MaterialRef b = Material::CreateSky(Color(1, 1, 1), Color(1, 1, 1));
    // The sky in use is a copy, so `a` stays apart from whatever the blend changes.
    RenderSettings::SetSkybox(a->Copy());
    RenderSettings::BlendSkyTowards(*b, 0.3f);
    ExpectColor(a->color, Color(0, 0, 0));
    ExpectColor(b->color, Color(1, 1, 1));
}

TEST(Sky, GradientRunsFromBottomAtTheHorizonToTopOverhead) {
    RenderSettings::SetSkybox(Material::CreateSky(Color(0, 0, 1), Color(1, 0.5f, 0)));
    ExpectColor(RenderSettings::SkyColor({0, 1, 0}), Color(0, 0, 1));
    ExpectColor(RenderSettings::SkyColor({0, 0, 1}), Color(1, 0.5f, 0));
    ExpectColor(RenderSettings::SkyColor({0, -1, 0}), Color(1, 0.5f, 0));
    // Halfway up, the direction is not of unit length, and the blue is only required to lie
    // clearly between both ends; the exact curve is left open.
    Color mid = RenderSettings::SkyColor({0, 1, 1});
    EXPECT_GT(mid.b, 0.1f);
    EXPECT_LT(mid.b, 0.9f);
}

TEST(Fog, FactorIsLinearBetweenStartAndEnd) {
    RenderSettings::Reset();
    RenderSettings::SetFogDistances(10, 30);
    // A distance of 20 lies between start and end, so only the switch can make this 0. Once on, it
    // gives (20 - 10) / (30 - 10) = 0.5, and distances outside the range are held at 0 and 1.
    EXPECT_EQ(RenderSettings::FogFactor(20), 0) << "fog is off";
    RenderSettings::SetFog(true);
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(5), 0);
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(20), 0.5f);
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(100), 1);
    // Leaves no fog switched on for tests that run later in the same process.
    RenderSettings::Reset();
}
