/*
 * Toggles a particle effect on a repeating timer. Awake rebinds the reference, Start fills it in
 * if empty and may call Play, and Play drives OnOff, which alone changes flip.
 */
#include "foundation/ParticleBlink.h"

#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace zorvik {

ParticleBlink::ParticleBlink() {
    Expose("Play", &ParticleBlink::Play);
    Expose("OnOff", &ParticleBlink::OnOff);
}

// A blink copied with its object drives the copy's effect, not the original's.
ParticleBlink::ParticleBlink(const ParticleBlink& other)
    : Behaviour(other), particle(other.particle), interval(other.interval), AutoPlay(other.AutoPlay), flip(other.flip) {
    particle.NoteCopiedFrom(other.gameObject());
}

void ParticleBlink::Awake() { particle.Rebind(gameObject()); }

void ParticleBlink::Start() {
    if (!particle) particle = GetComponent<ParticleSystem>();
    if (AutoPlay) Play();
}

void ParticleBlink::Play() {
    // Without this, a second Play would add another repeating call beside the first and toggle the
    // effect twice per interval.
    CancelInvoke("OnOff");
    OnOff();
    InvokeRepeating("OnOff", interval, interval);
}

void ParticleBlink::OnOff() {
    ParticleSystem* ps = particle.Get();
    // With no effect to drive, flip keeps its value while the timer goes on.
    if (!ps) return;
    if (flip) {
        ps->Play();
        flip = false;
    } else {
        ps->Stop();
        flip = true;
    }
}

}  // namespace zorvik
