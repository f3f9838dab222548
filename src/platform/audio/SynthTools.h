#pragma once
// The building blocks of the synthesised sounds: a float buffer, tones that
// glide between two pitches, filtered noise, and the step that normalises a
// buffer into a 16-bit clip with faded ends (so nothing clicks or clips).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace zorvik::synth {

inline constexpr int kRate = 44100;

struct Buffer {
    std::vector<float> s;
    explicit Buffer(float seconds) : s(static_cast<std::size_t>(seconds * kRate), 0.0f) {}
};

enum class Wave { Sine, Triangle, SoftSquare, Saw };

// A tone gliding from f0 to f1 (exponentially) from `at` seconds, with an
// attack-decay envelope that reaches zero at its end; `vibratoHz`/`vibratoDepth`
// (a fraction of the pitch) wobble it.
void Tone(Buffer& b, float at, float length, float f0, float f1, float gain, Wave w = Wave::Sine,
          float attack = 0.005f, float vibratoHz = 0, float vibratoDepth = 0);
// Noise through a one-pole low-pass whose cut-off (0..1) falls from `cutoff` over the length.
void Noise(Buffer& b, float at, float length, float gain, std::uint32_t seed, float cutoff = 0.25f);
// The frequency `semitones` away from A4.
float Note(int semitones);
// Scales the buffer to `peak` and makes it a clip.
AudioClipRef Finish(const std::string& name, Buffer& b, float peak = 0.7f);

}  // namespace zorvik::synth
