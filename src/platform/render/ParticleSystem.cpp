/*
 * Runs a particle system on a fixed pool whose first count_ entries are the living particles.
 * Update() passes the frame time to Simulate(), which ages and moves the living ones, then works
 * out how many are due and has Spawn() fill the next free slots. Play(), Stop() and Pause() only
 * set the flags and the cycle clock that Simulate() reads. EnsurePool() has to run before Spawn(),
 * which takes the pool's size as its limit.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"

namespace zorvik {

namespace {
constexpr float kGravity = 9.81f;
}

ComponentRegistry<ParticleSystem>& ParticleSystem::All() {
    static ComponentRegistry<ParticleSystem> all;
    return all;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake && !playing_) Play();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::EnsurePool() {
    int cap = std::max(maxParticles, 0);
    // Runs at each step, so a changed maxParticles takes effect on the next one; shrinking drops
    // the particles past the new end, and count_ must follow.
    if (static_cast<int>(pool_.size()) != cap) {
        pool_.resize(static_cast<std::size_t>(cap));
        count_ = std::min(count_, cap);
    }
    // Zero marks a stream not yet seeded, and xorshift could never leave it, as shifting and
    // xoring zero gives zero. The instance id sets the systems' streams apart.
    if (rng_.value == 0) rng_ = 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(GetInstanceID() * 2654435761LL + 1);
}

void ParticleSystem::Play() {
    EnsurePool();
    // Resuming returns early, so the cycle goes on from the same time, carry and burst.
    if (paused_) {
        paused_ = false;
        return;
    }
    // A call while already emitting does not restart the cycle.
    if (!playing_ || !emitting_) {
        time_ = 0;
        emitCarry_ = 0;
        nextBurst_ = 0;
    }
    playing_ = true;
    emitting_ = true;
    // Simulate() walks the bursts with a single forward index, so they must be in time order.
    std::sort(bursts.begin(), bursts.end(), [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
}

void ParticleSystem::Stop(ParticleStopBehavior behavior) {
    playing_ = false;
    emitting_ = false;
    paused_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) Clear();
}

void ParticleSystem::Pause() {
    if (playing_) paused_ = true;
}

void ParticleSystem::Clear() { count_ = 0; }

void ParticleSystem::Emit(int count) {
    EnsurePool();
    Spawn(count);
}

float ParticleSystem::NextFloat() {
    // xorshift64*: a private stream, so particles never disturb the game's random sequence.
    std::uint64_t& x = rng_.value;
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    std::uint64_t r = x * 0x2545F4914F6CDD1Dull;
    // The top 24 bits run from 0 to 2^24 - 1, all exact in a float, so both 0 and 1 can come out.
    return static_cast<float>(r >> 40) / static_cast<float>((1u << 24) - 1);
}

Vector3 ParticleSystem::RandomUnit() {
    // Uniform on the sphere: z uniform in [-1, 1], angle uniform.
    float z = NextFloat() * 2 - 1;
    float a = NextFloat() * 2 * Mathf::PI;
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

void ParticleSystem::Spawn(int count) {
    const Transform& t = transform();
    bool world = simulationSpace == ParticleSimulationSpace::World;
    // A full pool drops the rest of the request, and a negative count adds nothing.
    for (int i = 0; i < count && count_ < static_cast<int>(pool_.size()); ++i) {
        Vector3 pos, dir{0, 0, 1};
        switch (shape) {
            case ParticleShape::Sphere:
                dir = RandomUnit();
                // Volume grows with the cube of the radius, so the cube root spreads particles
                // evenly: a draw of 0.125 lands at half the radius, which encloses an eighth of
                // the ball.
                pos = dir * (shapeRadius * std::cbrt(NextFloat()));
                break;
            case ParticleShape::Hemisphere:
                dir = RandomUnit();
                dir.z = std::abs(dir.z);
                pos = dir * (shapeRadius * std::cbrt(NextFloat()));
                break;
            case ParticleShape::Cone: {
                float a = NextFloat() * 2 * Mathf::PI;
                // The square root does the same for a disc's area: a draw of 0.25 gives half the
                // radius.
                float rr = std::sqrt(NextFloat());
                // Directions lean out in step with the distance from the axis: straight along +z
                // at the centre, the full shapeAngle at the rim. The clamp keeps clear of 90
                // degrees, where the tangent has no finite value.
                float spread = std::tan(Mathf::Clamp(shapeAngle, 0.0f, 89.0f) * Mathf::Deg2Rad);
                Vector3 radial{std::cos(a) * rr, std::sin(a) * rr, 0};
                pos = radial * shapeRadius;
                dir = (Vector3{0, 0, 1} + radial * spread).Normalized();
                break;
            }
            case ParticleShape::Box:
                pos = {(NextFloat() - 0.5f) * shapeBoxSize.x, (NextFloat() - 0.5f) * shapeBoxSize.y,
                       (NextFloat() - 0.5f) * shapeBoxSize.z};
                break;
            case ParticleShape::Point:
                dir = RandomUnit();
                break;
        }
        // The slot may still hold a dead particle's values, so each field is set again below.
        Particle& p = pool_[static_cast<std::size_t>(count_++)];
        float speed = Pick(startSpeed);
        // World particles take the transform once, here, and no longer follow the object; local
        // ones are placed by WorldPosition() when asked.
        if (world) {
            p.position = t.TransformPoint(pos);
            p.velocity = t.TransformDirection(dir) * speed;
        } else {
            p.position = pos;
            p.velocity = dir * speed;
        }
        p.lifetime = std::max(Pick(startLifetime), 1e-4f);
        p.age = 0;
        p.size = Pick(startSize);
        p.color = Color::Lerp(startColor, startColor2, NextFloat());
    }
}

void ParticleSystem::Simulate(float dt) {
    if (paused_ || dt <= 0) return;
    EnsurePool();

    // Age and move what lives; the dead are swapped out of the living range.
    Vector3 g{0, -kGravity * gravityModifier, 0};
    // Gravity is a world direction, so local particles need it turned into the object's frame to
    // fall straight down from a tilted object.
    if (simulationSpace == ParticleSimulationSpace::Local) g = transform().InverseTransformDirection(g);
    for (int i = 0; i < count_;) {
        Particle& p = pool_[static_cast<std::size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last living particle fills the gap. The index stays put, so the moved one is
            // aged in this step too; the order of particles is not kept.
            p = pool_[static_cast<std::size_t>(--count_)];
            continue;
        }
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        ++i;
    }

    if (emitting_) {
        // A floor above zero, as a looping system with no duration would never use up the step
        // below.
        float cycle = std::max(duration, 1e-3f);
        float end = time_ + dt;
        // Emission over time and bursts, cycle by cycle, so a long step still emits what it covered.
        while (emitting_) {
            float stepEnd = std::min(end, cycle);
            // The fraction is carried over, so low rates still emit: at 10 a second and steps of
            // 0.016 s each adds 0.16, and the seventh reaches 1.12, spawning one and keeping 0.12.
            emitCarry_ += rateOverTime * (stepEnd - time_);
            int n = static_cast<int>(emitCarry_);
            emitCarry_ -= static_cast<float>(n);
            Spawn(n);
            while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= stepEnd) Spawn(bursts[nextBurst_++].count);
            time_ = stepEnd;
            if (end < cycle) break;
            if (!loop) {
                emitting_ = false;
                time_ = cycle;
                break;
            }
            // With a duration of 5, a step of 0.3 from time 4.9 has end = 5.2: the first pass
            // covers 4.9 to 5, then end becomes 0.2 and the second pass covers 0 to 0.2 with the
            // bursts rewound.
            time_ = 0;
            nextBurst_ = 0;
            end -= cycle;
            if (end <= 0) break;
        }
    }
    if (playing_ && !emitting_ && !loop && count_ == 0) playing_ = false;
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == ParticleSimulationSpace::World ? p.position : transform().TransformPoint(p.position);
}

}  // namespace zorvik
