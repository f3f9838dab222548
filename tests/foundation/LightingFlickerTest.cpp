// LightingFlicker: the shape of a strike and the random pauses between strikes.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/LightingFlicker.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Light.h"
#include "platform/runtime/Engine.h"

using namespace zorvik;

namespace {

constexpr float kFrame = 1.0f / 64.0f;
constexpr double kFirstFrame = 1.0 / 64;  // the routine starts on the first frame
constexpr double kSlack = 8.0 / 64;       // each of the strike's waits ends on a frame boundary

struct Storm {
    Light* light = nullptr;
    AudioSource* thunder = nullptr;
};

Storm MakeStorm(float startRandom, float endRandom) {
    Storm s;
    World::Current().Build([&] {
        GameObject& go = GameObject::Create("Lightning");
        s.light = &go.AddComponent<Light>();
        s.light->SetEnabled(false);
        s.thunder = &go.AddComponent<AudioSource>();
        // A short clip, so it has stopped again long before the next strike.
        s.thunder->clip = std::make_shared<AudioClip>("Thunder", 1000, 1, std::vector<std::int16_t>(100));
        LightingFlicker& f = go.AddComponent<LightingFlicker>();
        f.StartRandom = startRandom;
        f.EndRandom = endRandom;
    });
    return s;
}

struct Strike {
    double time = 0;
    bool thunder = false;
};

// Runs `seconds` of frames and notes each strike: the frame the light flashes at 1.2.
std::vector<Strike> Watch(Engine& engine, const Storm& s, double seconds) {
    std::vector<Strike> strikes;
    bool flashing = false;
    while (Time::time() < seconds) {
        engine.Frame(kFrame);
        bool now = s.light->enabled() && s.light->intensity == LightingFlicker::kFlashIntensity;
        if (now && !flashing) strikes.push_back({Time::time(), s.thunder->isPlaying()});
        flashing = now;
    }
    return strikes;
}

class LightingFlickerSeeds : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(LightingFlickerSeeds, TheFirstStrikeComesWithin19SecondsAndTheNextOnesAtLeast20_7Apart) {
    Engine engine(EngineConfig{.seed = GetParam()});
    Storm s = MakeStorm(20, 40);
    std::vector<Strike> strikes = Watch(engine, s, 1200);
    ASSERT_GE(strikes.size(), 20u);
    EXPECT_LE(strikes[0].time, kFirstFrame + 19 + kSlack);
    for (std::size_t i = 0; i < strikes.size(); ++i) {
        EXPECT_TRUE(strikes[i].thunder) << "strike " << i;
        if (i == 0) continue;
        double gap = strikes[i].time - strikes[i - 1].time;
        EXPECT_GE(gap, 20.7 - 1e-6) << "strike " << i;
        EXPECT_LE(gap, 0.7 + 40 + 19 + kSlack) << "strike " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, LightingFlickerSeeds, ::testing::Values(1u, 2u, 3u, 42u, 2026u));

TEST(LightingFlicker, APauseIsAWholeNumberOfSecondsFrom0To19AndEveryOneOfThemComes) {
    // With the dark time fixed at 5 s, a gap is 5.7 s plus the whole-second pause.
    Engine engine(EngineConfig{.seed = 7});
    Storm s = MakeStorm(5, 5);
    std::vector<Strike> strikes = Watch(engine, s, 3000);
    std::vector<int> seen(20, 0);
    double previous = kFirstFrame;
    for (std::size_t i = 0; i < strikes.size(); ++i) {
        double pause = strikes[i].time - previous - (i == 0 ? 0 : 5.7);
        long whole = std::lround(pause);
        ASSERT_NEAR(pause, static_cast<double>(whole), kSlack) << "strike " << i;
        ASSERT_GE(whole, 0);
        ASSERT_LT(whole, 20);
        ++seen[static_cast<std::size_t>(whole)];
        previous = strikes[i].time;
    }
    for (int k = 0; k < 20; ++k) EXPECT_GT(seen[static_cast<std::size_t>(k)], 0) << "pause of " << k << " s";
}

TEST(LightingFlicker, AStrikeFlashesDarkensFlashesLessThenGoesOutAfterTheDarkTime) {
    Engine engine(EngineConfig{.seed = 3});
    Storm s = MakeStorm(1, 1);
    auto flashing = [&] { return s.light->enabled() && s.light->intensity == LightingFlicker::kFlashIntensity; };
    while (!flashing() && Time::time() < 20) engine.Frame(kFrame);
    ASSERT_TRUE(flashing());
    const double t0 = Time::time();
    // Samples taken in the middle of each step of the strike.
    struct Step {
        double at;
        bool enabled;
        float intensity;
    };
    const Step steps[] = {{0.15, true, 1.2f}, {0.4, true, 0}, {0.6, true, 0.8f}, {1.2, true, 0}};
    for (const Step& step : steps) {
        while (Time::time() < t0 + step.at) engine.Frame(kFrame);
        EXPECT_EQ(s.light->enabled(), step.enabled) << "at +" << step.at << " s";
        EXPECT_FLOAT_EQ(s.light->intensity, step.intensity) << "at +" << step.at << " s";
    }
    // Out after the dark time, before the next strike lights it again.
    while (s.light->enabled() && s.light->intensity == 0 && Time::time() < t0 + 3) engine.Frame(kFrame);
    EXPECT_FALSE(s.light->enabled());
    EXPECT_GE(Time::time(), t0 + 1.7 - 1e-6);
    EXPECT_LE(Time::time(), t0 + 1.7 + kSlack);
}

}  // namespace
