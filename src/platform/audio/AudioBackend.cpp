/*
 * Holds one backend pointer for the whole program and falls back to a silent backend that makes no
 * sound but tracks voices by time. A voice's position is worked out from the unscaled clock when
 * asked for, so nothing has to be ticked. Pauses come from the voice itself or from the listener;
 * both set a flag and then go through Settle, which moves the start time forward to leave the
 * pause out.
 */
#include "platform/audio/AudioBackend.h"

#include <algorithm>

#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"

namespace zorvik {
namespace {
NullAudioBackend& Silent() {
    static NullAudioBackend silent;
    return silent;
}
AudioBackend* installed = nullptr;
}  // namespace

AudioBackend& AudioBackend::Current() { return installed ? *installed : Silent(); }
void AudioBackend::Install(AudioBackend* backend) {
    installed = backend;
    // A device that comes up while the game is paused starts held as well.
    Current().SetListenerPaused(AudioListener::pause());
}

// Acts on a change of the combined state, so overlapping pauses count once. A voice started at 10,
// paused at 12 and resumed at 15 gets startedAt 13 and goes on from 2 seconds.
void NullAudioBackend::Settle(Slot& s) {
    bool paused = s.ownPause || s.held;
    double now = Time::unscaledTime();
    if (paused && s.pausedAt < 0) {
        s.pausedAt = now;
    } else if (!paused && s.pausedAt >= 0) {
        s.startedAt += now - s.pausedAt;
        s.pausedAt = -1;
    }
}

const NullAudioBackend::Slot* NullAudioBackend::Find(Voice v) const {
    for (const Slot& s : slots_)
        if (s.id == v) return &s;
    return nullptr;
}
NullAudioBackend::Slot* NullAudioBackend::Find(Voice v) {
    return const_cast<Slot*>(static_cast<const NullAudioBackend*>(this)->Find(v));
}

AudioBackend::Voice NullAudioBackend::Play(const AudioClipRef& clip, float volume, bool loop) {
    if (!clip) return 0;
    // Drop voices that have finished so the table stays small; a paused one has not.
    slots_.erase(std::remove_if(slots_.begin(), slots_.end(),
                                [&](const Slot& s) { return s.pausedAt < 0 && !IsPlaying(s.id); }),
                 slots_.end());
    Voice id = next_++;
    // 0 means no voice, so the counter skips it on wrapping.
    if (next_ == 0) next_ = 1;
    slots_.push_back(Slot{id, clip, Time::unscaledTime(), -1, loop, volume, false, listenerPaused_});
    // Under a listener pause this freezes the new voice at its start.
    Settle(slots_.back());
    return id;
}

void NullAudioBackend::Stop(Voice voice) {
    slots_.erase(std::remove_if(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.id == voice; }),
                 slots_.end());
}

void NullAudioBackend::SetPaused(Voice voice, bool paused) {
    Slot* s = Find(voice);
    if (!s) return;
    s->ownPause = paused;
    Settle(*s);
}

void NullAudioBackend::SetListenerPaused(bool paused) {
    listenerPaused_ = paused;
    for (Slot& s : slots_) {
        s.held = paused;
        Settle(s);
    }
}

void NullAudioBackend::SetVolume(Voice voice, float volume) {
    if (Slot* s = Find(voice)) s->volume = volume;
}

float NullAudioBackend::PlaybackTime(Voice voice) const {
    const Slot* s = Find(voice);
    if (!s) return 0;
    double now = s->pausedAt >= 0 ? s->pausedAt : Time::unscaledTime();
    double t = now - s->startedAt;
    double len = s->clip->length();
    // Drops the whole loops: 7.5 s into a 3 s clip gives 7.5 - 2 * 3 = 1.5. The length test avoids
    // dividing by zero.
    if (s->loop && len > 0) t = t - static_cast<double>(static_cast<long long>(t / len)) * len;
    return static_cast<float>(t);
}

bool NullAudioBackend::IsPlaying(Voice voice) const {
    const Slot* s = Find(voice);
    if (!s) return false;
    // Paused counts as not playing, which is why Play tests pausedAt itself before dropping a
    // slot.
    if (s->pausedAt >= 0) return false;
    return s->loop || Time::unscaledTime() - s->startedAt < s->clip->length();
}

std::size_t NullAudioBackend::VoiceCount() const { return slots_.size(); }

}  // namespace zorvik
