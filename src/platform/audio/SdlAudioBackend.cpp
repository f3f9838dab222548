/*
 * Mixes voices in software inside SDL's audio callback, with each channel stepping through its
 * clip at a fixed-point rate. The main thread and the callback share channels_, so once the device
 * is open the public calls reach it under Locked. Before that, voices sit in waiting_, which the
 * callback doesn't touch, and are timed by the clock. Opening runs from Probe, on this thread or a
 * worker, to TakeDevice, which starts the callback; FinishOpening then moves looping voices onto
 * channels.
 */
#include "platform/audio/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace zorvik {

namespace {
double Now() { return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency()); }
// Gain is fixed point with 15 fraction bits: 0.5 becomes 16384, and 1.0 becomes 32768, which
// leaves a sample unchanged after the shift in Mix.
std::int32_t ToGain(float v) { return static_cast<std::int32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 32768.0f)); }
// Positions and steps count in 1/65536 of a clip frame.
constexpr int kFraction = 16;
constexpr int kBufferFrames = 1024;  // about 23 ms a callback at 44.1 kHz

// SDL's audio subsystem and the device, with the reason when either fails. The device
// starts paused: its callback runs once the backend has taken it over.
SDL_AudioDeviceID Probe(SDL_AudioCallback callback, void* user, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return 0;
    }
    SDL_AudioSpec want{};
    want.freq = SdlAudioBackend::kDeviceRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = callback;
    want.userdata = user;
    // No changes allowed: SDL converts to whatever the hardware takes.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device == 0) {
        if (error) *error = SDL_GetError();
        // Balances the init above when no device could be opened.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return device;
}
}  // namespace

// Before the backend is open there is no running callback to keep out, so no lock is taken. The
// device is remembered here, so the destructor unlocks exactly what was locked.
SdlAudioBackend::Locked::Locked(const SdlAudioBackend& b) : device_(b.open_ ? b.device_ : 0) {
    if (device_) SDL_LockAudioDevice(device_);
}
SdlAudioBackend::Locked::~Locked() {
    if (device_) SDL_UnlockAudioDevice(device_);
}

SdlAudioBackend::~SdlAudioBackend() { Close(); }

bool SdlAudioBackend::Open(std::string* error) {
    if (open_) return true;
    if (opening_) {
        // A background probe is already under way, so its device is waited for and taken instead
        // of opening another.
        prober_.join();
        opening_ = false;
        if (!probedDevice_) {
            if (error) *error = probeError_;
            return false;
        }
        device_ = probedDevice_;
    } else {
        device_ = Probe(&Callback, this, error);
        if (!device_) return false;
    }
    TakeDevice();
    return true;
}

void SdlAudioBackend::OpenInBackground() {
    if (open_ || opening_) return;
    opening_ = true;
    probed_ = false;
    probedDevice_ = 0;
    prober_ = std::thread([this] {
        probedDevice_ = Probe(&Callback, this, &probeError_);
        // Released last, so that seeing probed_ set through the acquire load also means seeing the
        // device and the error text.
        probed_.store(true, std::memory_order_release);
    });
}

bool SdlAudioBackend::FinishOpening(std::string* error) {
    if (open_) return true;
    // Returns at once while the worker is busy; the join below therefore has next to nothing to
    // wait for.
    if (!opening_ || !probed_.load(std::memory_order_acquire)) return false;
    prober_.join();
    opening_ = false;
    if (!probedDevice_) {
        if (error) *error = probeError_;
        waiting_.clear();
        return false;
    }
    device_ = probedDevice_;
    TakeDevice();
    // The music goes on from its start; an effect started before the device was up
    // would only sound late now.
    Locked lock(*this);
    for (const Waiting& w : waiting_) {
        if (!w.loop) continue;
        int ch = PlayOnDevice(w.clip, w.volume, true);
        if (ch < 0) continue;
        // PlayOnDevice clears the channel, so the old handle and pause are put back after it. The
        // lock is held throughout, so the callback can't play a paused voice in between.
        channels_[ch].voice = w.voice;
        channels_[ch].ownPause = w.ownPause;
    }
    waiting_.clear();
    return true;
}

void SdlAudioBackend::TakeDevice() {
    // The buffer must have its size before the device is unpaused. Mix takes its block length from
    // it, and a length of 0 would never advance its loop.
    accumulator_.assign(static_cast<std::size_t>(kBufferFrames) * 2, 0);
    open_ = true;
    SDL_PauseAudioDevice(device_, 0);
}

void SdlAudioBackend::Close() {
    if (prober_.joinable()) {
        // The worker uses this object and may still be opening the device, so it has to finish
        // first.
        prober_.join();
        // Probed but never taken over: the device is still SDL's to close.
        if (probedDevice_ && !open_) {
            SDL_CloseAudioDevice(probedDevice_);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        opening_ = false;
        probedDevice_ = 0;
    }
    waiting_.clear();
    if (!open_) return;
    // Closing waits for a callback in progress; none runs after it.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
    open_ = false;
    // With the callback gone no lock is needed; clearing the channels lets go of their clips and
    // streams.
    for (Channel& c : channels_) c = {};
}

void SdlAudioBackend::Callback(void* self, std::uint8_t* stream, int bytes) {
    // A stereo frame is two 16-bit samples, 4 bytes, so 4096 bytes are 1024 frames.
    static_cast<SdlAudioBackend*>(self)->Mix(reinterpret_cast<std::int16_t*>(stream),
                                             bytes / static_cast<int>(2 * sizeof(std::int16_t)));
}

void SdlAudioBackend::Mix(std::int16_t* out, int frames) {
    const int block = static_cast<int>(accumulator_.size() / 2);
    // A request longer than the accumulator is mixed in several blocks.
    for (int done = 0; done < frames; done += block) {
        const int n = std::min(block, frames - done);
        std::int32_t* acc = accumulator_.data();
        // Voices are summed in 32 bits, so loud overlaps don't wrap before they are clamped.
        std::fill(acc, acc + 2 * n, 0);
        for (Channel& c : channels_) {
            if (!c.sounding()) continue;
            const int stride = c.clip->channels();
            const std::uint64_t end = static_cast<std::uint64_t>(c.clip->frameCount()) << kFraction;
            for (int i = 0; i < n; ++i) {
                if (c.position >= end) {
                    if (!c.loop) {
                        c.ended = true;
                        break;
                    }
                    // The remainder keeps the fraction, so a loop doesn't drift: in a clip of 10
                    // frames, position 10.5 goes on at 0.5.
                    c.position %= end;
                }
                // The fraction is dropped, so a position between two frames plays the earlier one.
                const std::int16_t* frame = c.Frame(static_cast<std::size_t>(c.position >> kFraction));
                const std::int32_t left = frame[0];
                // A mono clip sounds equally on both sides; channels beyond the second are not
                // played.
                const std::int32_t right = stride > 1 ? frame[1] : left;
                // A sample of 10000 at gain 16384 adds 5000.
                acc[2 * i] += (left * c.gain) >> 15;
                acc[2 * i + 1] += (right * c.gain) >> 15;
                c.position += c.step;
            }
        }
        std::int16_t* o = out + 2 * done;
        // Two voices at 30000 sum to 60000, which is cut to 32767 instead of turning negative.
        for (int i = 0; i < 2 * n; ++i) o[i] = static_cast<std::int16_t>(std::clamp(acc[i], -32768, 32767));
    }
}

const std::int16_t* SdlAudioBackend::Channel::Frame(std::size_t frame) {
    const auto stride = static_cast<std::size_t>(clip->channels());
    if (!stream) return clip->samples().data() + frame * stride;
    // A streamed clip is read again only when the frame lies outside the held block. That covers
    // both running past its end and a loop jumping back to the start.
    if (frame < blockFirst || frame >= blockFirst + block.size() / stride) {
        block = stream->Read(frame);
        blockFirst = frame;
    }
    return block.data() + (frame - blockFirst) * stride;
}

int SdlAudioBackend::ChannelOf(Voice v) const {
    // Voice 0 means none, so it must not match a channel that has no voice.
    if (v == 0) return -1;
    for (int i = 0; i < kChannels; ++i)
        if (channels_[i].voice == v) return i;
    return -1;
}

SdlAudioBackend::Waiting* SdlAudioBackend::WaitingOf(Voice v) {
    return const_cast<Waiting*>(static_cast<const SdlAudioBackend*>(this)->WaitingOf(v));
}

const SdlAudioBackend::Waiting* SdlAudioBackend::WaitingOf(Voice v) const {
    if (v == 0) return nullptr;
    for (const Waiting& w : waiting_)
        if (w.voice == v) return &w;
    return nullptr;
}

bool SdlAudioBackend::WaitingPlays(const Waiting& w) const {
    // Paused voices count as not playing, loops go on without end, and an effect lasts its clip's
    // length from startedAt.
    return w.pausedAt < 0 && (w.loop || Now() - w.startedAt < static_cast<double>(w.clip->length()));
}

namespace {
// A waiting voice's clock stands still while it or the listener is paused.
template <class W>
void SettleWaiting(W& w, bool listenerPaused) {
    bool paused = w.ownPause || listenerPaused;
    double now = Now();
    if (paused && w.pausedAt < 0) {
        w.pausedAt = now;
    } else if (!paused && w.pausedAt >= 0) {
        // Shifting the start by the pause leaves the elapsed time as it was: a start of 4 with a
        // pause from 5 to 8 becomes 7, still 1 second in.
        w.startedAt += now - w.pausedAt;
        w.pausedAt = -1;
    }
}
}  // namespace

// Under the device lock.
int SdlAudioBackend::PlayOnDevice(const AudioClipRef& clip, float volume, bool loop) {
    // Mix takes positions modulo the clip's length and PlaybackTime divides by its frequency, so a
    // zero in either is turned away here.
    if (clip->channels() < 1 || clip->frequency() <= 0 || clip->frameCount() == 0) return -1;
    for (int ch = 0; ch < kChannels; ++ch) {
        Channel& c = channels_[ch];
        if (c.busy()) continue;
        c = {};
        c.clip = clip;
        // Each channel opens its own stream, so the same clip can overlap itself at different
        // positions.
        c.stream = clip->OpenStream();
        // The step is how far the clip moves per output frame. At a device rate of 44100, a 22050
        // Hz clip gets 32768, half a frame.
        c.step = (static_cast<std::uint64_t>(clip->frequency()) << kFraction) / kDeviceRate;
        c.gain = ToGain(volume);
        c.loop = loop;
        // A sound started while the listener is paused is held from its first frame.
        c.held = listenerPaused_;
        return ch;
    }
    return -1;  // every channel busy: the effect is dropped
}

AudioBackend::Voice SdlAudioBackend::Play(const AudioClipRef& clip, float volume, bool loop) {
    if (!clip || clip->frameCount() == 0) return 0;
    if (!open_ && !opening_) return 0;
    Voice voice = next_++;
    // On wrapping, the counter passes over 0, the handle that stands for no voice.
    if (next_ == 0) next_ = 1;
    if (!open_) {
        // Finished effects leave the list, so it stays as short as what still plays.
        std::erase_if(waiting_, [this](const Waiting& w) { return w.pausedAt < 0 && !WaitingPlays(w); });
        Waiting& w = waiting_.emplace_back();
        w.voice = voice;
        w.clip = clip;
        w.volume = volume;
        w.loop = loop;
        w.startedAt = Now();
        // Comes after startedAt is set, so a voice given during a listener pause has its clock
        // stopped near zero.
        SettleWaiting(w, listenerPaused_);
        return voice;
    }
    Locked lock(*this);
    int ch = PlayOnDevice(clip, volume, loop);
    if (ch < 0) return 0;
    channels_[ch].voice = voice;
    return voice;
}

void SdlAudioBackend::Stop(Voice v) {
    std::erase_if(waiting_, [v](const Waiting& w) { return w.voice == v; });
    Locked lock(*this);
    int ch = ChannelOf(v);
    // Clearing the whole channel under the lock ends the sound and drops its clip and stream while
    // the callback can't be using them.
    if (ch >= 0) channels_[ch] = {};
}

void SdlAudioBackend::SetPaused(Voice v, bool paused) {
    if (Waiting* w = WaitingOf(v)) {
        w->ownPause = paused;
        SettleWaiting(*w, listenerPaused_);
    }
    Locked lock(*this);
    int ch = ChannelOf(v);
    if (ch >= 0) channels_[ch].ownPause = paused;
}

void SdlAudioBackend::SetListenerPaused(bool paused) {
    listenerPaused_ = paused;
    for (Waiting& w : waiting_) SettleWaiting(w, paused);
    Locked lock(*this);
    // The hold is kept apart from ownPause, so releasing the listener doesn't release a voice
    // paused on its own.
    for (Channel& c : channels_) c.held = paused;
}

void SdlAudioBackend::SetVolume(Voice v, float volume) {
    if (Waiting* w = WaitingOf(v)) w->volume = volume;
    Locked lock(*this);
    int ch = ChannelOf(v);
    if (ch >= 0) channels_[ch].gain = ToGain(volume);
}

bool SdlAudioBackend::IsPlaying(Voice v) const {
    if (const Waiting* w = WaitingOf(v)) return WaitingPlays(*w);
    Locked lock(*this);
    int ch = ChannelOf(v);
    return ch >= 0 && channels_[ch].sounding();
}

float SdlAudioBackend::PlaybackTime(Voice v) const {
    if (const Waiting* w = WaitingOf(v)) {
        double t = (w->pausedAt >= 0 ? w->pausedAt : Now()) - w->startedAt;
        double length = w->clip->length();
        if (w->loop && length > 0) t = std::fmod(t, length);
        return static_cast<float>(std::min(t, length));
    }
    Locked lock(*this);
    int ch = ChannelOf(v);
    if (ch < 0) return 0;
    const Channel& c = channels_[ch];
    // Time comes from the clip frames mixed so far, so pauses need no correction: frame 88200 at
    // 44100 Hz is 2 seconds. The position can stand a step past the end until the next mix, hence
    // the cap.
    const double t = static_cast<double>(c.position >> kFraction) / c.clip->frequency();
    return static_cast<float>(std::min(t, static_cast<double>(c.clip->length())));
}

}  // namespace zorvik
