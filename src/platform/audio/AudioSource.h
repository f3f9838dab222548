#pragma once
// AudioSource: plays a clip from an object, with volume, loop and pause.

#include "platform/audio/AudioBackend.h"
#include "platform/core/Behaviour.h"

namespace zorvik {

class AudioSource : public Behaviour {
    ZV_COMPONENT(AudioSource)
public:
    AudioClipRef clip;
    float volume = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip once over whatever is playing; it is not stopped by Stop().
    void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1);
    bool isPlaying() const;
    float time() const;
    void SetVolume(float v);
    void SetMute(bool m);

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioBackend::Voice voice_ = 0;
    bool paused_ = false;
};

}  // namespace zorvik
