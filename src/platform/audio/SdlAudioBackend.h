#pragma once
// The desktop sound device: SDL's audio device, fed by our own mixer.
//
// The game's sounds are short synthesised mono clips and one looping track, played with a
// volume each; that is all the mixing it needs, so it is done here, in SDL's audio
// callback, straight from the clips' own samples (or, for a streamed clip, the block its
// voice's cursor made last): no converted (stereo) copy of a clip is made, and no mixing
// library (with its music decoders and synthesisers) is loaded.
// The device is asked for 16-bit stereo at kDeviceRate; SDL converts to the hardware's
// format where it differs. A clip of another rate is stepped through at its own rate.
//
// Probing the device can take a good part of a start-up, so it may open on a worker
// (OpenInBackground) while the first frames are drawn. Until then the backend keeps the
// voices it is given on the clock, as the silent one does; when the device is up
// (FinishOpening, on the main thread), the looping ones (the music) go on playing from
// their start and the short effects, already late, are let go.

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace zorvik {

class SdlAudioBackend final : public AudioBackend {
public:
    static constexpr int kChannels = 32;        // voices sounding at once; more are dropped
    static constexpr int kDeviceRate = 44100;

    SdlAudioBackend() = default;
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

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
    // A paused voice is not playing, as with the silent backend.
    bool IsPlaying(Voice voice) const override;
    float PlaybackTime(Voice voice) const override;
    void SetListenerPaused(bool paused) override;

private:
    // A voice on the device. The main thread changes it under the device lock; the
    // callback reads and advances it under the same lock.
    struct Channel {
        Voice voice = 0;
        AudioClipRef clip;          // held here, so the callback's samples stay alive
        std::unique_ptr<AudioStream> stream;  // a streamed clip's cursor
        std::span<const std::int16_t> block;  // and the samples it made last, from frame blockFirst
        std::size_t blockFirst = 0;
        std::uint64_t position = 0; // in the clip's frames, 16 fraction bits
        std::uint64_t step = 0;     // clip frames per device frame, 16 fraction bits
        std::int32_t gain = 0;      // 1.0 is 1 << 15
        bool loop = false;
        bool ownPause = false;
        bool held = false;          // by the listener
        bool ended = false;         // an effect played to its end: free, its clip let go later
        bool busy() const { return voice != 0 && !ended; }
        bool sounding() const { return busy() && !ownPause && !held; }
        // The samples of `frame` (the clip's channels, interleaved).
        const std::int16_t* Frame(std::size_t frame);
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
    // Takes the device's lock while alive, when there is a device.
    class Locked {
    public:
        explicit Locked(const SdlAudioBackend& b);
        ~Locked();
        Locked(const Locked&) = delete;
        Locked& operator=(const Locked&) = delete;

    private:
        std::uint32_t device_;
    };
    static void Callback(void* self, std::uint8_t* stream, int bytes);
    // Mixes `frames` stereo frames of every sounding voice into `out` and moves them on.
    void Mix(std::int16_t* out, int frames);
    int ChannelOf(Voice v) const;
    Waiting* WaitingOf(Voice v);
    const Waiting* WaitingOf(Voice v) const;
    bool WaitingPlays(const Waiting& w) const;
    // Starts the callback once the device is ours.
    void TakeDevice();
    int PlayOnDevice(const AudioClipRef& clip, float volume, bool loop);

    std::uint32_t device_ = 0;  // SDL's id; 0 while there is none
    bool open_ = false;
    bool opening_ = false;
    std::thread prober_;
    std::atomic<bool> probed_{false};
    std::uint32_t probedDevice_ = 0;
    std::string probeError_;
    std::vector<Waiting> waiting_;
    Channel channels_[kChannels];
    std::vector<std::int32_t> accumulator_;  // the callback's, sized once at open
    Voice next_ = 1;
    bool listenerPaused_ = false;
};

}  // namespace zorvik
