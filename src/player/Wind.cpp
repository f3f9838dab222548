#include "player/Wind.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

namespace zorvik {

void Wind::Start() {
    if (AudioSource* source = GetComponent<AudioSource>()) _source = *source;
    StartCoroutine(CRPlayWind(), "CRPlayWind");
}

// One routine that goes round again rather than one started per gust, so the
// gusts cost no new routine frame.
Routine Wind::CRPlayWind() {
    for (;;) {
        co_await WaitForSeconds(static_cast<double>(Random::Range(0, 20)));
        if (AudioSource* source = _source.Get()) source->Play();
    }
}

}  // namespace zorvik
