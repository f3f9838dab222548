/*
 * Plays one main voice on the current backend and remembers it by its handle, where 0 means no
 * voice. Start may begin it, Play replaces it, and disabling or destroying the component ends it.
 * One-shots also go to the backend, but their handles are not kept.
 */
#include "platform/audio/AudioSource.h"

namespace zorvik {

void AudioSource::Start() {
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    AudioBackend& b = AudioBackend::Current();
    // The old voice goes first: once voice_ is overwritten, nothing here could stop it.
    if (voice_) b.Stop(voice_);
    paused_ = false;
    // A muted source still plays, at volume 0, so unmuting lets it be heard partway through.
    voice_ = clip ? b.Play(clip, mute ? 0 : volume, loop) : 0;
}

void AudioSource::Stop() {
    if (voice_) AudioBackend::Current().Stop(voice_);
    voice_ = 0;
    paused_ = false;
}

void AudioSource::Pause() {
    if (voice_ && !paused_) {
        AudioBackend::Current().SetPaused(voice_, true);
        paused_ = true;
    }
}

void AudioSource::UnPause() {
    if (voice_ && paused_) {
        AudioBackend::Current().SetPaused(voice_, false);
        paused_ = false;
    }
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (oneShot && !mute) AudioBackend::Current().Play(oneShot, volume * volumeScale, false);
}

bool AudioSource::isPlaying() const { return voice_ && AudioBackend::Current().IsPlaying(voice_); }

float AudioSource::time() const { return voice_ ? AudioBackend::Current().PlaybackTime(voice_) : 0.0f; }

void AudioSource::SetVolume(float v) {
    volume = v;
    if (voice_) AudioBackend::Current().SetVolume(voice_, mute ? 0 : volume);
}

void AudioSource::SetMute(bool m) {
    mute = m;
    if (voice_) AudioBackend::Current().SetVolume(voice_, mute ? 0 : volume);
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace zorvik
