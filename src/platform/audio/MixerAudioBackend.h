#pragma once
// The desktop sound device: SDL_mixer with enough channels for overlapping
// effects. Clips are converted to the device's format once and cached.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace zorvik {

class MixerAudioBackend final : public AudioBackend {
public:
    static constexpr int kChannels = 32;

    MixerAudioBackend() = default;
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    // Opens the device; false with a reason when there is none.
    bool Open(std::string* error);
    void Close();

    Voice Play(const AudioClipRef& clip, float volume, bool loop) override;
    void Stop(Voice voice) override;
    void SetPaused(Voice voice, bool paused) override;
    void SetVolume(Voice voice, float volume) override;
    bool IsPlaying(Voice voice) const override;
    float PlaybackTime(Voice voice) const override;
    void SetListenerPaused(bool paused) override;

private:
    struct Converted {
        std::vector<std::uint8_t> bytes;
        Mix_Chunk* chunk = nullptr;
    };
    struct Channel {
        Voice voice = 0;
        double startedAt = 0;
        double pausedAt = -1;
        double pausedTotal = 0;
        float length = 0;
        bool loop = false;
        bool ownPause = false;
        bool held = false;  // by the listener
    };
    // Pauses or resumes the channel when its paused state changed.
    void Settle(int ch);
    Mix_Chunk* ChunkFor(const AudioClipRef& clip);
    int ChannelOf(Voice v) const;

    bool open_ = false;
    int rate_ = 44100, deviceChannels_ = 2;
    std::uint16_t format_ = 0;
    std::map<const AudioClip*, std::pair<AudioClipRef, std::unique_ptr<Converted>>> cache_;
    Channel channels_[kChannels];
    Voice next_ = 1;
    bool listenerPaused_ = false;
};

}  // namespace zorvik
