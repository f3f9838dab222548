#pragma once
// The building blocks of the synthesised sounds: a float buffer, tones that
// glide between two pitches, filtered noise, and the step that normalises a
// buffer into a 16-bit clip with faded ends (so nothing clicks or clips).
//
// A tone or a noise burst is a Strike: where it starts, how long it lasts and how it
// sounds. A StrikeVoice plays one sample after sample, so a strike sounds the same
// added to a whole buffer (Tone, Noise) as made block by block while it plays (Score).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace zorvik::synth {

inline constexpr int kRate = 44100;

struct Buffer {
    std::vector<float> s;
    explicit Buffer(float seconds) : s(Samples(seconds), 0.0f) {}
    static std::size_t Samples(float seconds) { return static_cast<std::size_t>(seconds * kRate); }
};

enum class Wave { Sine, Triangle, SoftSquare, Saw };

struct Strike {
    enum class Kind { Tone, Noise };
    Kind kind = Kind::Tone;
    std::size_t start = 0;   // the first sample
    std::size_t count = 0;   // samples, from the first
    float length = 0;        // seconds
    float gain = 1;
    // A tone's.
    float f0 = 0, f1 = 0;
    Wave wave = Wave::Sine;
    float attack = 0.005f, vibratoHz = 0, vibratoDepth = 0;
    // A noise burst's.
    std::uint32_t seed = 0;
    float cutoff = 0.25f;
};

// A tone gliding from f0 to f1 (exponentially) from `at` seconds, with an
// attack-decay envelope that reaches zero at its end; `vibratoHz`/`vibratoDepth`
// (a fraction of the pitch) wobble it.
Strike ToneStrike(float at, float length, float f0, float f1, float gain, Wave w = Wave::Sine, float attack = 0.005f,
                  float vibratoHz = 0, float vibratoDepth = 0);
// Noise through a one-pole low-pass whose cut-off (0..1) falls from `cutoff` over the length.
Strike NoiseStrike(float at, float length, float gain, std::uint32_t seed, float cutoff = 0.25f);

// A strike sounding: Next() gives its samples in order, from its first.
class StrikeVoice {
public:
    explicit StrikeVoice(const Strike& strike) : strike_(&strike), seed_(strike.seed) {}
    float Next();

private:
    const Strike* strike_;
    std::size_t at_ = 0;
    double phase_ = 0;      // a tone's
    std::uint32_t seed_;    // a noise burst's
    float low_ = 0;
};

// Adds the strike to the buffer (what falls past its end is cut).
void Add(Buffer& b, const Strike& strike);
inline void Tone(Buffer& b, float at, float length, float f0, float f1, float gain, Wave w = Wave::Sine,
                 float attack = 0.005f, float vibratoHz = 0, float vibratoDepth = 0) {
    Add(b, ToneStrike(at, length, f0, f1, gain, w, attack, vibratoHz, vibratoDepth));
}
inline void Noise(Buffer& b, float at, float length, float gain, std::uint32_t seed, float cutoff = 0.25f) {
    Add(b, NoiseStrike(at, length, gain, seed, cutoff));
}
// The frequency `semitones` away from A4.
float Note(int semitones);

// What Finish does to each sample of a buffer of `size` samples whose loudest is `loudest`:
// scaled to `peak`, faded in and out over a few milliseconds (against any leftover step at
// the ends), then made 16-bit.
class Finisher {
public:
    Finisher(std::size_t size, float loudest, float peak);
    std::int16_t operator()(std::size_t i, float v) const;

private:
    std::size_t size_, fade_;
    float scale_;
};
// Scales the buffer to `peak` and makes it a clip.
AudioClipRef Finish(const std::string& name, Buffer& b, float peak = 0.7f);

}  // namespace zorvik::synth
