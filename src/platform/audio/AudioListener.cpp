/*
 * Forwards the listener's pause to the current backend, and only when it changes.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioBackend.h"

namespace zorvik {

void AudioListener::SetPause(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    AudioBackend::Current().SetListenerPaused(paused);
}

}  // namespace zorvik
