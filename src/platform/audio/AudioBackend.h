#pragma once
// Where sounds are played. The desktop runtime installs a mixer-backed device;
// headless runs use NullAudioBackend, which keeps the same playing/finished
// state on the clock, so game logic that asks "is it still playing?" behaves the same.

#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace zorvik {

class AudioBackend {
public:
    using Voice = std::uint32_t;  // 0 is "no voice"

    virtual ~AudioBackend() = default;

    // The installed backend; a NullAudioBackend until one is installed.
    static AudioBackend& Current();
    // Installs a backend (not owned); null restores the silent one.
    static void Install(AudioBackend* backend);

    virtual Voice Play(const AudioClipRef& clip, float volume, bool loop) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual void SetPaused(Voice voice, bool paused) = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;
    virtual bool IsPlaying(Voice voice) const = 0;
    virtual float PlaybackTime(Voice voice) const = 0;
    // Holds every voice, and every voice started while held, until released;
    // a voice paused on its own stays paused after the release. AudioListener drives it.
    virtual void SetListenerPaused(bool paused) = 0;
};

class NullAudioBackend final : public AudioBackend {
public:
    Voice Play(const AudioClipRef& clip, float volume, bool loop) override;
    void Stop(Voice voice) override;
    void SetPaused(Voice voice, bool paused) override;
    void SetVolume(Voice voice, float volume) override;
    bool IsPlaying(Voice voice) const override;
    float PlaybackTime(Voice voice) const override;
    void SetListenerPaused(bool paused) override;
    std::size_t VoiceCount() const;

private:
    struct Slot {
        Voice id = 0;
        AudioClipRef clip;
        double startedAt = 0;   // unscaled clock
        double pausedAt = -1;   // set while paused on its own or held by the listener
        bool loop = false;
        float volume = 1;
        bool ownPause = false;
        bool held = false;
    };
    const Slot* Find(Voice v) const;
    Slot* Find(Voice v);
    // Starts or ends the pause clock when the voice's paused state changed.
    static void Settle(Slot& s);
    std::vector<Slot> slots_;
    Voice next_ = 1;
    bool listenerPaused_ = false;
};

}  // namespace zorvik
