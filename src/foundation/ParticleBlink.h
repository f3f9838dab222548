#pragma once
// ParticleBlink: switches a particle effect off and on every `interval`
// seconds. Each OnOff starts the effect when `flip` is set (and clears it),
// otherwise stops it (and sets it), so from the default the first call stops it.

#include "platform/core/Behaviour.h"
#include "platform/ui/CopiedRef.h"

namespace zorvik {

class ParticleSystem;

class ParticleBlink : public Behaviour {
    ZV_COMPONENT(ParticleBlink)
public:
    CopiedRef<ParticleSystem> particle;   // none: the object's own, found on the first frame
    float interval = 0.5f;
    bool AutoPlay = false;
    bool flip = false;

    ParticleBlink();
    ParticleBlink(const ParticleBlink& other);

    // Calls OnOff now and then every `interval` seconds; a second Play restarts the beat.
    void Play();
    void OnOff();

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace zorvik
