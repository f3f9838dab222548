#pragma once
// LightingFlicker: lightning with thunder, over and over. After a random pause
// of 0 to 19 whole seconds the sound plays and the light flashes three times
// (1.2 for 0.3 s, dark 0.2 s, 0.8 for 0.2 s), stays dark for a random time in
// [StartRandom, EndRandom], switches off and starts over.

#include "platform/core/Behaviour.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"

namespace zorvik {

class AudioSource;
class Light;

class LightingFlicker : public Behaviour {
    ZV_COMPONENT(LightingFlicker)
public:
    Ref<Light> _light;
    Ref<AudioSource> _source;
    float StartRandom = 20;
    float EndRandom = 40;

    static constexpr int kMaxFirstPause = 20;    // whole seconds, exclusive
    static constexpr float kFlashIntensity = 1.2f;
    static constexpr float kAfterglowIntensity = 0.8f;

protected:
    void Start() override;

private:
    Routine CRStrike();
    void SetIntensity(float intensity);

    // Its own draws: a flash changes nothing in play, so it never moves the game's source.
    RandomStream pauses_{0};
};

}  // namespace zorvik
