/*
 * Runs a repeating lightning strike as one endless coroutine. Start must look up the components
 * and seed the random stream before it launches CRStrike, which draws its pauses from that stream.
 * Light and sound are checked separately at each use, so a strike still runs when either is
 * absent.
 */
#include "foundation/LightingFlicker.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/Light.h"

namespace zorvik {

void LightingFlicker::Start() {
    _light = GetComponent<Light>();
    _source = GetComponent<AudioSource>();
    // Each light its own stream, so two storms in one scene do not flash together.
    pauses_ = Random::Stream(0x464C4153ull ^ static_cast<std::uint64_t>(GetInstanceID()));  // "FLAS"
    StartCoroutine(CRStrike(), "CRStrike");
}

void LightingFlicker::SetIntensity(float intensity) {
    if (Light* l = _light.Get()) l->intensity = intensity;
}

Routine LightingFlicker::CRStrike() {
    for (;;) {
        co_await WaitForSeconds(pauses_.Range(0, kMaxFirstPause));
        if (AudioSource* s = _source.Get()) s->Play();
        if (Light* l = _light.Get()) l->SetEnabled(true);
        SetIntensity(kFlashIntensity);
        co_await WaitForSeconds(0.3);
        // Intensity 0 darkens the light while it stays enabled, so the afterglow needs only a new
        // intensity.
        SetIntensity(0);
        co_await WaitForSeconds(0.2);
        SetIntensity(kAfterglowIntensity);
        co_await WaitForSeconds(0.2);
        SetIntensity(0);
        co_await WaitForSeconds(pauses_.Range(StartRandom, EndRandom));
        if (Light* l = _light.Get()) l->SetEnabled(false);
    }
}

}  // namespace zorvik
