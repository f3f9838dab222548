// ParticleBlink: the off/on beat of a particle effect.

#include <gtest/gtest.h>

#include <string>

#include "foundation/ParticleBlink.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Engine.h"

using namespace zorvik;

namespace {

constexpr float kFrame = 1.0f / 64.0f;

struct Rig {
    ParticleSystem* particle = nullptr;
    ParticleBlink* blink = nullptr;
};

Rig MakeRig(bool autoPlay, bool flip, float interval = 0.5f) {
    Rig r;
    World::Current().Build([&] {
        GameObject& go = GameObject::Create("Sparkle");
        r.particle = &go.AddComponent<ParticleSystem>();
        r.blink = &go.AddComponent<ParticleBlink>();  // no particle set: it takes its own
        r.blink->AutoPlay = autoPlay;
        r.blink->flip = flip;
        r.blink->interval = interval;
    });
    return r;
}

// One letter per frame: '+' while the effect emits, '-' while it does not.
std::string Beat(Engine& engine, const ParticleSystem& particle, int frames) {
    std::string out;
    for (int i = 0; i < frames; ++i) {
        engine.Frame(kFrame);
        out += particle.isEmitting() ? '+' : '-';
    }
    return out;
}

std::string Frames(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

TEST(ParticleBlink, AutoPlayAlternatesOffAndOnEveryIntervalStartingWithOff) {
    Engine engine;
    Rig r = MakeRig(true, false);
    ASSERT_TRUE(r.particle->isEmitting());  // it plays on awake; the first frame stops it
    // Half a second is 32 frames.
    EXPECT_EQ(Beat(engine, *r.particle, 128), Frames('-', 32) + Frames('+', 32) + Frames('-', 32) + Frames('+', 32));
    EXPECT_FALSE(r.blink->flip);  // four calls: off, on, off, on
}

TEST(ParticleBlink, AFlipSetInTheSceneStartsWithOn) {
    Engine engine;
    Rig r = MakeRig(true, true);
    r.particle->Stop();
    EXPECT_EQ(Beat(engine, *r.particle, 96), Frames('+', 32) + Frames('-', 32) + Frames('+', 32));
}

TEST(ParticleBlink, WithoutAutoPlayItWaitsForPlayAndASecondPlayKeepsOneBeat) {
    Engine engine;
    Rig r = MakeRig(false, false, 0.25f);
    EXPECT_EQ(Beat(engine, *r.particle, 20), Frames('+', 20));
    r.blink->Play();
    EXPECT_FALSE(r.particle->isEmitting());
    r.blink->Play();  // on again, and the beat starts over from here
    EXPECT_TRUE(r.particle->isEmitting());
    EXPECT_EQ(Beat(engine, *r.particle, 48), Frames('+', 15) + Frames('-', 16) + Frames('+', 16) + Frames('-', 1));
}

TEST(ParticleBlink, ACopyBlinksTheParticleOfItsOwnTree) {
    Engine engine;
    GameObject& tpl = World::Current().CreateTemplate("Buff");
    ParticleSystem& effect = GameObject::Create("Effect", &tpl.transform()).AddComponent<ParticleSystem>();
    ParticleBlink& blink = tpl.AddComponent<ParticleBlink>();
    blink.particle = &effect;
    blink.AutoPlay = true;

    GameObject& copy = Instantiate(tpl);
    auto* copied = copy.transform().Find("Effect")->gameObject().GetComponent<ParticleSystem>();
    ASSERT_TRUE(copied->isEmitting());
    engine.Frame(kFrame);
    EXPECT_FALSE(copied->isEmitting());
}

}  // namespace
