#pragma once
// The desktop sound device: SDL_mixer with enough channels for overlapping
// effects. Clips are converted to the device's format once and cached.
//
// Probing the device can take a good part of a start-up, so it may open on a
// worker (OpenInBackground) while the first frames are drawn. Until then the
// backend keeps the voices it is given on the clock, as the silent one does;
// when the device is up (FinishOpening, on the main thread), the looping ones
// (the music) go on playing from their start and the short effects, already
// late, are let go.

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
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
    // Probes and opens the device on a worker; the voices wait meanwhile.
    void OpenInBackground();
    // Once the worker is done, takes the device over on this (the main) thread and hands
    // the waiting voices to it: true when it is open, false while it is still being probed
    // or when there is none (`error` then says why, once).
    bool FinishOpening(std::string* error);
    bool opening() const { return opening_; }
    bool isOpen() const { return open_; }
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
    // A voice given while the device is being probed.
    struct Waiting {
        Voice voice = 0;
        AudioClipRef clip;
        float volume = 1;
        bool loop = false;
        bool ownPause = false;
        double startedAt = 0;
        double pausedAt = -1;
    };
    // Pauses or resumes the channel when its paused state changed.
    void Settle(int ch);
    Mix_Chunk* ChunkFor(const AudioClipRef& clip);
    int ChannelOf(Voice v) const;
    Waiting* WaitingOf(Voice v);
    const Waiting* WaitingOf(Voice v) const;
    bool WaitingPlays(const Waiting& w) const;
    // The device's format, asked once it is open.
    void TakeDevice();
    int PlayOnDevice(const AudioClipRef& clip, float volume, bool loop);

    bool open_ = false;
    bool opening_ = false;
    std::thread prober_;
    std::atomic<bool> probed_{false};
    bool probeOk_ = false;
    std::string probeError_;
    std::vector<Waiting> waiting_;
    int rate_ = 44100, deviceChannels_ = 2;
    std::uint16_t format_ = 0;
    std::map<const AudioClip*, std::pair<AudioClipRef, std::unique_ptr<Converted>>> cache_;
    Channel channels_[kChannels];
    Voice next_ = 1;
    bool listenerPaused_ = false;
};

}  // namespace zorvik
