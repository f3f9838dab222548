#pragma once
// ParticleSystem: emits short-lived particles from a simple shape. The pool
// is fixed at `maxParticles` and allocated once, when the system first plays (or
// is prepared); simulation allocates nothing.
//
// States: Play() starts (or resumes) emitting; a non-looping system stops
// emitting after `duration`. isPlaying stays true until Stop() or until a
// finished non-looping system has no particles left. Stop() ends emission and
// lets the living particles run out (or clears them); Clear() removes them.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Geometry.h"
#include "platform/render/ComponentRegistry.h"
#include "platform/render/ResetOnCopy.h"

namespace zorvik {

// A constant or a random value between two constants, inclusive.
struct MinMaxValue {
    float min = 0, max = 0;
    constexpr MinMaxValue() = default;
    constexpr MinMaxValue(float constant) : min(constant), max(constant) {}
    constexpr MinMaxValue(float lo, float hi) : min(lo), max(hi) {}
};

enum class ParticleShape { Sphere, Hemisphere, Cone, Box, Point };
enum class ParticleSimulationSpace { Local, World };
enum class ParticleRenderMode { Billboard, Cube };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct ParticleBurst {
    float time = 0;     // seconds into each cycle of `duration`
    int count = 10;
};

struct Particle {
    Vector3 position;   // in the simulation space
    Vector3 velocity;
    Color color;
    float size = 1;
    float age = 0;
    float lifetime = 1;
};

class ParticleSystem final : public Behaviour {
    ZV_COMPONENT(ParticleSystem)
public:
    // Main.
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    MinMaxValue startLifetime = 5;
    MinMaxValue startSpeed = 5;
    MinMaxValue startSize = 1;
    Color startColor = Color::white();
    Color startColor2 = Color::white();   // each particle picks between the two
    float gravityModifier = 0;            // times 9.81 m/s² downwards
    int maxParticles = 1000;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    // Emission.
    float rateOverTime = 10;              // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    // Shape (in the object's local frame; cones and boxes emit along +z).
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1;
    float shapeAngle = 25;                // cone half-angle, degrees
    Vector3 shapeBoxSize = Vector3::one();
    // Over lifetime: size scales linearly to `endSizeScale`, alpha fades out if asked.
    float endSizeScale = 1;
    bool fadeOut = true;
    // Look.
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;

    void Play();
    // Makes the particle pool now rather than at the first play: for a system made
    // ahead of the play it shows in.
    void Prepare() { EnsurePool(); }
    void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Pause();
    void Clear();
    // Emits `count` particles at once, playing or not.
    void Emit(int count);
    // Advances the system by `dt` seconds (Update does this with the frame time).
    void Simulate(float dt);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && count_ == 0; }
    int particleCount() const { return count_; }
    float time() const { return time_; }
    std::span<const Particle> particles() const { return {pool_.data(), static_cast<std::size_t>(count_)}; }
    // A living particle's position in world space.
    Vector3 WorldPosition(const Particle& p) const;

    static ComponentRegistry<ParticleSystem>& All();

protected:
    void OnEnable() override;
    void Update() override;
    void OnAttached() override { All().Add(*this); }
    void OnDetached() override { All().Remove(*this); }

private:
    void EnsurePool();
    void Spawn(int count);
    float NextFloat();                    // [0, 1]
    float Pick(MinMaxValue v) { return v.min + (v.max - v.min) * NextFloat(); }
    Vector3 RandomUnit();

    std::vector<Particle> pool_;
    int count_ = 0;
    float time_ = 0;
    float emitCarry_ = 0;
    std::size_t nextBurst_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    ResetOnCopy<std::uint64_t> rng_;   // each copy seeds its own stream
};

}  // namespace zorvik
