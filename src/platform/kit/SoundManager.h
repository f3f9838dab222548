#pragma once
// The sound service: the game's named effects and its looping music, played
// through two AudioSources on this object, with the player's mute, music and
// effect switches stored under "MutePreference", "MusicPreference" and
// "EffectPreference". Clips come from the SoundLibrary by name; a missing clip
// plays nothing. One instance, kept across scene loads.

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"

namespace zorvik {

class SoundManager : public Behaviour {
    ZV_COMPONENT(SoundManager)
public:
    static constexpr const char* kMuteKey = "MutePreference";
    static constexpr const char* kMusicKey = "MusicPreference";
    static constexpr const char* kEffectKey = "EffectPreference";

    // A sound record: a clip, its volume, and how many plays of it are still sounding.
    struct Sound {
        std::string name;  // looked up in the SoundLibrary when `clip` is not set
        AudioClipRef clip;
        float volume = 1;
        int simultaneousPlayCount = 0;
        std::vector<double> playingUntil;  // unscaled end times of the plays in flight
    };
    // The overlapping plays of one sound its list has room for from the first on.
    static constexpr std::size_t kPlaysInFlight = 16;

    Sound jump{"jump"}, upjump{"upjump"}, coin{"coin"}, bomb{"bomb"}, tick{"tick"}, nothing{"nothing"},
        gameOver{"gameOver"}, newRecord{"newRecord"}, recordFailed{"recordFailed"}, rewarded{"rewarded"},
        button{"button"};
    Sound background{"music"};

    static SoundManager* Instance() { return instance_.Get(); }

    // Plays an effect once. With auto-scaling, each play of the same sound still
    // sounding lowers the new play's volume, so a burst does not add up to a roar;
    // the scale never exceeds `maxVolumeScale`.
    void PlaySound(Sound& sound, bool autoScaleVolume = true, float maxVolumeScale = 1);
    // The volume scale a play of `sound` would get now.
    float VolumeScaleFor(Sound& sound, bool autoScaleVolume, float maxVolumeScale);

    void PlayMusic(bool loop = true);
    void StopMusic();
    void PauseMusic();
    void ResumeMusic();
    bool isMusicPlaying() const;

    bool IsMuted() const { return muted_; }
    bool IsMusicOn() const { return musicOn_; }
    bool IsEffectOn() const { return effectOn_; }
    void SetMute(bool mute);
    void ToggleMute() { SetMute(!muted_); }
    void ToggleMusic();
    void ToggleEffect();

    // Re-reads the three switches (creating absent ones) and applies them.
    void Restore();

    AudioSource* musicSource() const { return musicSource_.Get(); }
    AudioSource* effectSource() const { return effectSource_.Get(); }

protected:
    void Awake() override;

private:
    void Apply();
    void Resolve(Sound& sound);
    Ref<AudioSource> musicSource_;
    Ref<AudioSource> effectSource_;
    bool muted_ = false;
    bool musicOn_ = true;
    bool effectOn_ = true;

    static inline SingleInstance<SoundManager> instance_;
};

}  // namespace zorvik
