/*
 * Plays clips through SDL_mixer and keeps its own record of each channel, because voice handles,
 * pause reasons and playback times are tracked here. A voice goes to a channel when the device is
 * open, or to waiting_ while a worker is still probing. The worker touches only the probe results;
 * the main thread reads them after joining it, then TakeDevice marks the backend open. Pause
 * requests are stored as flags first, and Settle or SettleWaiting then brings the voice and its
 * clock in line with them.
 */
#include "platform/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zorvik {

namespace {
double Now() { return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency()); }
int ToMixVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME); }
}  // namespace

namespace {
// SDL's audio subsystem and the device, with the reason when either fails.
bool Probe(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        if (error) *error = Mix_GetError();
        // Undoes the successful init above, so a failed probe leaves no reference to the audio
        // subsystem behind.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}
}  // namespace

MixerAudioBackend::~MixerAudioBackend() { Close(); }

bool MixerAudioBackend::Open(std::string* error) {
    if (open_) return true;
    if (opening_) {
        // A background probe is already at work, so this waits for its result instead of opening
        // the device a second time.
        prober_.join();
        opening_ = false;
        if (!probeOk_) {
            if (error) *error = probeError_;
            return false;
        }
    } else if (!Probe(error)) {
        return false;
    }
    TakeDevice();
    return true;
}

void MixerAudioBackend::OpenInBackground() {
    if (open_ || opening_) return;
    opening_ = true;
    probed_ = false;
    probeOk_ = false;
    prober_ = std::thread([this] {
        probeOk_ = Probe(&probeError_);
        // Set last with release order: a thread that sees probed_ true through the acquire load
        // also sees probeOk_ and probeError_ as written.
        probed_.store(true, std::memory_order_release);
    });
}

bool MixerAudioBackend::FinishOpening(std::string* error) {
    if (open_) return true;
    // This check keeps the call from blocking while the probe runs, so it can be repeated every
    // frame.
    if (!opening_ || !probed_.load(std::memory_order_acquire)) return false;
    prober_.join();
    opening_ = false;
    if (!probeOk_) {
        if (error) *error = probeError_;
        waiting_.clear();
        return false;
    }
    TakeDevice();
    // The music goes on from its start; an effect started before the device was up
    // would only sound late now.
    for (const Waiting& w : waiting_) {
        if (!w.loop) continue;
        int ch = PlayOnDevice(w.clip, w.volume, true);
        if (ch < 0) continue;
        // PlayOnDevice resets the channel record, so the handle the caller already holds and its
        // own pause are put back afterwards. Settle then pauses the channel if either reason
        // applies.
        channels_[ch].voice = w.voice;
        channels_[ch].ownPause = w.ownPause;
        Settle(ch);
    }
    waiting_.clear();
    return true;
}

void MixerAudioBackend::TakeDevice() {
    int freq = 0, chans = 0;
    Uint16 fmt = 0;
    // Clips are converted to what the mixer reports here, which need not be what Probe asked for.
    Mix_QuerySpec(&freq, &fmt, &chans);
    rate_ = freq;
    format_ = fmt;
    deviceChannels_ = chans;
    Mix_AllocateChannels(kChannels);
    open_ = true;
}

void MixerAudioBackend::Close() {
    if (prober_.joinable()) {
        // The worker writes into this object, so it has to end before anything else is torn down.
        prober_.join();
        // Probed but never taken over: the device is still SDL's to close.
        if (probeOk_ && !open_) {
            Mix_CloseAudio();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        opening_ = false;
        probeOk_ = false;
    }
    waiting_.clear();
    if (!open_) return;
    // Channels stop before their chunks are freed, and the chunks go before the cache drops the
    // sample bytes they point to.
    Mix_HaltChannel(-1);
    for (auto& [key, entry] : cache_) Mix_FreeChunk(entry.second->chunk);
    cache_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const AudioClipRef& clip) {
    // The key is the clip's address. The entry also holds a reference to the clip, so that address
    // can't pass to another clip while it is cached.
    auto it = cache_.find(clip.get());
    if (it != cache_.end()) return it->second.second->chunk;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels()), clip->frequency(), format_,
                          static_cast<Uint8>(deviceChannels_), rate_) < 0)
        return nullptr;
    auto conv = std::make_unique<Converted>();
    std::size_t inBytes = clip->samples().size() * sizeof(std::int16_t);
    // SDL converts in place and may need room to grow: 2,000 input bytes with a len_mult of 4 take
    // an 8,000-byte buffer.
    conv->bytes.resize(inBytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(conv->bytes.data(), clip->samples().data(), inBytes);
    cvt.len = static_cast<int>(inBytes);
    cvt.buf = conv->bytes.data();
    // A failed conversion is not cached, so the next play of the clip tries again.
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
    std::size_t outBytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : inBytes;
    // The chunk borrows these bytes without copying them. Moving the unique_ptr into the cache
    // leaves them where they are, so the pointer stays good.
    conv->chunk = Mix_QuickLoad_RAW(conv->bytes.data(), static_cast<Uint32>(outBytes));
    Mix_Chunk* chunk = conv->chunk;
    cache_.emplace(clip.get(), std::make_pair(clip, std::move(conv)));
    return chunk;
}

int MixerAudioBackend::ChannelOf(Voice v) const {
    // Voice 0 marks a channel without a voice, so searching for it would match an idle one.
    if (v == 0) return -1;
    for (int i = 0; i < kChannels; ++i)
        if (channels_[i].voice == v) return i;
    return -1;
}

MixerAudioBackend::Waiting* MixerAudioBackend::WaitingOf(Voice v) {
    return const_cast<Waiting*>(static_cast<const MixerAudioBackend*>(this)->WaitingOf(v));
}

const MixerAudioBackend::Waiting* MixerAudioBackend::WaitingOf(Voice v) const {
    if (v == 0) return nullptr;
    for (const Waiting& w : waiting_)
        if (w.voice == v) return &w;
    return nullptr;
}

bool MixerAudioBackend::WaitingPlays(const Waiting& w) const {
    // A paused voice counts as not playing and a looping one never runs out. A 2-second effect
    // started at 10 plays until the clock reaches 12.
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
        // The start moves forward by the length of the pause. Started at 10, paused at 12 and
        // resumed at 15, it becomes 13, so 2 seconds have still elapsed.
        w.startedAt += now - w.pausedAt;
        w.pausedAt = -1;
    }
}
}  // namespace

int MixerAudioBackend::PlayOnDevice(const AudioClipRef& clip, float volume, bool loop) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return -1;
    // The first -1 asks for any free channel; as a loop count, -1 repeats forever and 0 plays
    // once.
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) return -1;  // every channel busy: the effect is dropped
    Mix_Volume(ch, ToMixVolume(volume));
    Channel& c = channels_[ch];
    // A channel whose effect has run out still carries its old voice and pause times. Clearing
    // them keeps the old handle from reaching the new sound.
    c = {};
    c.startedAt = Now();
    c.length = clip->length();
    c.loop = loop;
    // A sound started during a listener pause takes the hold from here; the caller's Settle makes
    // it effective.
    c.held = listenerPaused_;
    return ch;
}

AudioBackend::Voice MixerAudioBackend::Play(const AudioClipRef& clip, float volume, bool loop) {
    if (!clip || clip->samples().empty()) return 0;
    if (!open_ && !opening_) return 0;
    Voice voice = next_++;
    // When the counter wraps, 0 is skipped because it means no voice.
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
        SettleWaiting(w, listenerPaused_);
        return voice;
    }
    int ch = PlayOnDevice(clip, volume, loop);
    if (ch < 0) return 0;
    channels_[ch].voice = voice;
    Settle(ch);
    return voice;
}

void MixerAudioBackend::Stop(Voice v) {
    std::erase_if(waiting_, [v](const Waiting& w) { return w.voice == v; });
    int ch = ChannelOf(v);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    // Without its voice the channel can no longer be found by this handle, so later calls with it
    // do nothing.
    channels_[ch].voice = 0;
}

void MixerAudioBackend::SetPaused(Voice v, bool paused) {
    if (Waiting* w = WaitingOf(v)) {
        w->ownPause = paused;
        SettleWaiting(*w, listenerPaused_);
    }
    int ch = ChannelOf(v);
    if (ch < 0) return;
    channels_[ch].ownPause = paused;
    Settle(ch);
}

void MixerAudioBackend::Settle(int ch) {
    Channel& c = channels_[ch];
    // Either reason is enough to pause, and both must be gone to resume. A negative pausedAt means
    // running, so repeated calls with the same state change nothing.
    bool paused = c.ownPause || c.held;
    if (paused && c.pausedAt < 0) {
        Mix_Pause(ch);
        c.pausedAt = Now();
    } else if (!paused && c.pausedAt >= 0) {
        Mix_Resume(ch);
        c.pausedTotal += Now() - c.pausedAt;
        c.pausedAt = -1;
    }
}

void MixerAudioBackend::SetListenerPaused(bool paused) {
    listenerPaused_ = paused;
    for (Waiting& w : waiting_) SettleWaiting(w, paused);
    for (int ch = 0; ch < kChannels; ++ch) {
        channels_[ch].held = paused;
        // A channel without a voice only notes the hold.
        if (channels_[ch].voice != 0) Settle(ch);
    }
}

void MixerAudioBackend::SetVolume(Voice v, float volume) {
    if (Waiting* w = WaitingOf(v)) w->volume = volume;
    int ch = ChannelOf(v);
    if (ch >= 0) Mix_Volume(ch, ToMixVolume(volume));
}

bool MixerAudioBackend::IsPlaying(Voice v) const {
    if (const Waiting* w = WaitingOf(v)) return WaitingPlays(*w);
    int ch = ChannelOf(v);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

float MixerAudioBackend::PlaybackTime(Voice v) const {
    if (const Waiting* w = WaitingOf(v)) {
        double t = (w->pausedAt >= 0 ? w->pausedAt : Now()) - w->startedAt;
        double length = w->clip->length();
        if (w->loop && length > 0) t = std::fmod(t, length);
        return static_cast<float>(std::min(t, length));
    }
    int ch = ChannelOf(v);
    if (ch < 0) return 0;
    const Channel& c = channels_[ch];
    // While paused, time is read at the moment the pause began. Started at 100, paused from 104 to
    // 106 and asked at 110, a voice has played 8 seconds; in a 5-second loop that is position 3.
    double end = c.pausedAt >= 0 ? c.pausedAt : Now();
    double t = end - c.startedAt - c.pausedTotal;
    if (c.loop && c.length > 0) t = std::fmod(t, static_cast<double>(c.length));
    return static_cast<float>(std::min(t, static_cast<double>(c.length)));
}

}  // namespace zorvik
