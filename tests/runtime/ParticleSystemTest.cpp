/*
 * Tests a particle system's emission, lifetimes and state changes. Make builds a system with a
 * chosen rate, lifetime and cycle, and Run feeds it small fixed time steps directly, so no engine
 * frames are involved; one test uses engine frames instead to show that they drive it as well.
 * Where the count is to show emission alone, the lifetime is longer than the run, so that no
 * particle dies meanwhile. Elapsed time adds up over successive Run calls on the same system.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Engine.h"

using namespace zorvik;

namespace {

class Particles : public ::testing::Test {
protected:
    ParticleSystem& Make(float rate, float lifetime, bool loop = true, float duration = 5) {
        GameObject& go = GameObject::Create("Fx");
        ParticleSystem& ps = go.AddComponent<ParticleSystem>();
        ps.playOnAwake = false;
        ps.rateOverTime = rate;
        ps.startLifetime = lifetime;
        ps.loop = loop;
        ps.duration = duration;
        return ps;
    }
    void Run(ParticleSystem& ps, float seconds, float step = 0.01f) {
        // The bound sits slightly below the wanted time because adding 0.01 repeatedly may end
        // just short of it. One second then takes 100 steps, where a plain comparison could add
        // another.
        for (float t = 0; t < seconds - 1e-4f; t += step) ps.Simulate(step);
    }
    Engine engine;
};

}  // namespace

TEST_F(Particles, EmitsAtItsRateOverTime) {
    struct Case { float rate, seconds; int expected; };
    for (Case c : {Case{10, 1, 10}, Case{60, 0.5f, 30}, Case{3, 2, 6}, Case{0, 2, 0}}) {
        ParticleSystem& ps = Make(c.rate, 100);
        ps.Play();
        Run(ps, c.seconds);
        // One particle of leeway covers a particle due right at the end of the run: 60 per second
        // over 0.5 s is 30, and 29 or 31 also pass.
        EXPECT_NEAR(ps.particleCount(), c.expected, 1) << "rate " << c.rate << " over " << c.seconds << " s";
    }
}

TEST_F(Particles, BurstsFireOncePerCycle) {
    ParticleSystem& ps = Make(0, 100, true, 1);
    ps.bursts = {{0.0f, 5}, {0.5f, 7}};
    ps.Play();
    Run(ps, 0.25f);
    EXPECT_EQ(ps.particleCount(), 5);
    Run(ps, 0.5f);
    EXPECT_EQ(ps.particleCount(), 12);
    // The time is now 1.25 s with a cycle of 1 s. The burst at 0 has fired again, 12 + 5 = 17,
    // while the next one at 0.5 is not due until 1.5 s.
    Run(ps, 0.5f);   // into the second cycle: its first burst
    EXPECT_EQ(ps.particleCount(), 17);
}

TEST_F(Particles, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystem& ps = Make(0, 0.5f);
    ps.Play();
    ps.Emit(20);
    // The two runs end at 0.45 s and 0.55 s, on either side of the 0.5 s lifetime.
    Run(ps, 0.45f);
    EXPECT_EQ(ps.particleCount(), 20);
    Run(ps, 0.1f);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(Particles, NonLoopingSystemStopsEmittingAfterItsDurationAndThenStops) {
    ParticleSystem& ps = Make(10, 0.3f, false, 1);
    ps.Play();
    Run(ps, 0.5f);
    EXPECT_TRUE(ps.isEmitting());
    // At 1.1 s emission has ended, but a particle born near 1.0 s lives until about 1.3 s. The
    // system counts as playing until the last one dies, which the next run to 1.5 s allows for.
    Run(ps, 0.6f);
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying()) << "particles are still alive";
    EXPECT_GT(ps.particleCount(), 0);
    Run(ps, 0.4f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.isStopped());
}

TEST_F(Particles, StopLetsParticlesRunOutAndClearRemovesThem) {
    ParticleSystem& ps = Make(100, 1);
    ps.Play();
    Run(ps, 0.2f);
    int alive = ps.particleCount();
    ASSERT_GT(alive, 0);
    ps.Stop();
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_FALSE(ps.isEmitting());
    // Only 0.4 s have passed against a lifetime of 1 s, so no death can hide a new particle in the
    // count.
    Run(ps, 0.2f);
    EXPECT_EQ(ps.particleCount(), alive) << "no new particles after Stop";
    ps.Clear();
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(ps.isStopped());

    ps.Play();
    Run(ps, 0.1f);
    ps.Stop(ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(Particles, PoolIsFixedAtMaxParticles) {
    ParticleSystem& ps = Make(1000, 10);
    ps.maxParticles = 50;
    ps.Play();
    Run(ps, 0.02f);
    // Taken after the first steps, when the pool is in use. The next second would emit about 1000
    // particles, so the limit of 50 is reached while the address must stay the same.
    const Particle* pool = ps.particles().data();
    Run(ps, 1);
    EXPECT_EQ(ps.particleCount(), 50);
    EXPECT_EQ(ps.particles().data(), pool) << "simulation must not reallocate the pool";
}

TEST_F(Particles, PlayOnAwakeStartsWhenTheObjectIsEnabledAndFrameTimeDrivesIt) {
    GameObject& go = GameObject::Create("Fx");
    ParticleSystem& ps = go.AddComponent<ParticleSystem>();
    ps.rateOverTime = 20;
    EXPECT_TRUE(ps.isPlaying());
    // Sixty frames make one second, so 20 particles are expected without any call to Play or
    // Simulate.
    engine.RunFrames(60, 1.0f / 60.0f);
    EXPECT_NEAR(ps.particleCount(), 20, 2);
}

TEST_F(Particles, GravityPullsParticlesDown) {
    ParticleSystem& ps = Make(0, 10);
    ps.simulationSpace = ParticleSimulationSpace::World;
    ps.startSpeed = 0;
    ps.gravityModifier = 1;
    ps.shape = ParticleShape::Point;
    ps.Play();
    ps.Emit(1);
    Run(ps, 1.0f);
    ASSERT_EQ(ps.particleCount(), 1);
    // Starting at rest from a point, the particle falls 0.5 * 9.81 * 1² = 4.905 in one second. The
    // tolerance leaves room for the error of moving in steps.
    EXPECT_NEAR(ps.particles()[0].position.y, -0.5f * 9.81f, 0.1f);
}

TEST_F(Particles, ACopyEmitsItsOwnRandomParticles) {
    ParticleSystem& ps = Make(0, 10);
    ps.shape = ParticleShape::Sphere;
    ps.Play();
    ps.Emit(1);
    ParticleSystem& copy = Instantiate(ps);
    copy.Clear();
    copy.Play();
    copy.Emit(1);
    // Both systems are emptied before each emits one particle, so index 0 is the new one in each.
    // Equal positions would mean that the copy repeats the original's random sequence.
    ps.Clear();
    ps.Emit(1);
    ASSERT_EQ(copy.particleCount(), 1);
    EXPECT_NE(copy.particles()[0].position, ps.particles()[0].position);
}
