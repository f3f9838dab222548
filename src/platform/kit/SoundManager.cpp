/*
 * Plays overlapping effects and background music through two separate audio sources, and keeps the
 * sound settings in KitStorage. Each switch changes its flag, stores it with a flush and lets
 * Apply mute the sources from the combined flags. PlaySound finds the clip, lowers the volume for
 * plays of the same sound still running, and records when the new one will end.
 */
#include "platform/kit/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/SoundLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/kit/KitStorage.h"

namespace zorvik {

void SoundManager::Awake() {
    if (!instance_.Claim(*this)) return;  // a duplicate on its way out
    // Sources of our own: refs copied from a template would name the template's.
    std::vector<AudioSource*> own;
    gameObject().GetComponents(own);
    // The first source found on the object serves the music and the second the effects; a missing
    // one is added.
    musicSource_ = own.size() > 0 ? own[0] : &gameObject().AddComponent<AudioSource>();
    effectSource_ = own.size() > 1 ? own[1] : &gameObject().AddComponent<AudioSource>();
    musicSource_->loop = true;
    // Room for the plays in flight from the start: a play in a run must not allocate.
    for (Sound* s : {&jump, &upjump, &coin, &bomb, &tick, &nothing, &gameOver, &newRecord, &recordFailed, &rewarded,
                     &button, &background})
        s->playingUntil.reserve(kPlaysInFlight);
    Restore();
}

void SoundManager::Restore() {
    bool created = false;
    auto ensure = [&created](const char* key, int initial) {
        if (!KitStorage::HasKey(key)) {
            KitStorage::SaveInt(key, initial, false);
            created = true;
        }
    };
    ensure(kMuteKey, 0);
    ensure(kMusicKey, 1);
    ensure(kEffectKey, 1);
    // The flag gathers the missing keys, so creating all three costs one flush.
    if (created) KitStorage::Flush();
    muted_ = KitStorage::LoadInt(kMuteKey, 0) == 1;
    musicOn_ = KitStorage::LoadInt(kMusicKey, 1) == 1;
    effectOn_ = KitStorage::LoadInt(kEffectKey, 1) == 1;
    Apply();
}

// muted_ silences both sources without touching the other two flags, so unmuting brings back each
// one's own state.
void SoundManager::Apply() {
    if (AudioSource* m = musicSource_.Get()) m->SetMute(muted_ || !musicOn_);
    if (AudioSource* e = effectSource_.Get()) e->SetMute(muted_ || !effectOn_);
}

void SoundManager::SetMute(bool mute) {
    muted_ = mute;
    KitStorage::SaveInt(kMuteKey, muted_ ? 1 : 0, true);
    Apply();
}

void SoundManager::ToggleMusic() {
    musicOn_ = !musicOn_;
    KitStorage::SaveInt(kMusicKey, musicOn_ ? 1 : 0, true);
    Apply();
}

void SoundManager::ToggleEffect() {
    effectOn_ = !effectOn_;
    KitStorage::SaveInt(kEffectKey, effectOn_ ? 1 : 0, true);
    Apply();
}

// A clip already set is kept. While the lookup yields none, each later play tries again.
void SoundManager::Resolve(Sound& sound) {
    if (!sound.clip && !sound.name.empty()) sound.clip = SoundLibrary::Get(sound.name);
}

// The count leaves out the play about to start, hence the + 1: with 3 still sounding, the new one
// gets 1/sqrt(4), half of maxVolumeScale.
float SoundManager::VolumeScaleFor(Sound& sound, bool autoScaleVolume, float maxVolumeScale) {
    const double now = Time::unscaledTime();
    auto& until = sound.playingUntil;
    // Erasing keeps the vector's capacity, so the room reserved in Awake stays available.
    until.erase(std::remove_if(until.begin(), until.end(), [now](double t) { return t <= now; }), until.end());
    sound.simultaneousPlayCount = static_cast<int>(until.size());
    if (!autoScaleVolume) return maxVolumeScale;
    // Equal loudness for n overlapping plays: each gets 1/sqrt(n+1) of the full scale.
    return maxVolumeScale / std::sqrt(static_cast<float>(sound.simultaneousPlayCount + 1));
}

void SoundManager::PlaySound(Sound& sound, bool autoScaleVolume, float maxVolumeScale) {
    Resolve(sound);
    AudioSource* source = effectSource_.Get();
    // Leaves before anything is recorded, as a play nobody hears must not make later ones quieter.
    if (!sound.clip || !source || muted_ || !effectOn_) return;
    const float scale = VolumeScaleFor(sound, autoScaleVolume, maxVolumeScale);
    source->PlayOneShot(sound.clip, sound.volume * scale);
    // The end time must use the same unscaled clock that VolumeScaleFor compares it with.
    sound.playingUntil.push_back(Time::unscaledTime() + sound.clip->length());
    sound.simultaneousPlayCount = static_cast<int>(sound.playingUntil.size());
}

void SoundManager::PlayMusic(bool loop) {
    Resolve(background);
    AudioSource* source = musicSource_.Get();
    if (!source || !background.clip) return;
    source->clip = background.clip;
    source->loop = loop;
    source->volume = background.volume;
    source->Play();
    // Unlike PlaySound, this starts the source even while music is off and leaves the silencing to
    // the mute flags.
    Apply();
}

void SoundManager::StopMusic() {
    if (AudioSource* s = musicSource_.Get()) s->Stop();
}

void SoundManager::PauseMusic() {
    if (AudioSource* s = musicSource_.Get()) s->Pause();
}

void SoundManager::ResumeMusic() {
    if (AudioSource* s = musicSource_.Get()) s->UnPause();
}

// Asks the source alone, without looking at the mute flags; a missing source gives false.
bool SoundManager::isMusicPlaying() const {
    AudioSource* s = musicSource_.Get();
    return s && s->isPlaying();
}

}  // namespace zorvik
