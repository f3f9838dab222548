/*
 * Turns descriptions of sounds into samples. ToneStrike and NoiseStrike fill in a Strike, a
 * StrikeVoice works out its samples one by one, and Add sums them into a Buffer, so overlapping
 * strikes mix. Finish comes last, as it needs the loudest sample of the whole mix to set the
 * scale.
 */
#include "platform/audio/SynthTools.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace zorvik::synth {

namespace {

constexpr float kTwoPi = 2 * Mathf::PI;

float Osc(Wave w, float phase) {
    // Keeps only the fraction of a cycle, so the phase may grow without limit.
    float x = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine: return std::sin(kTwoPi * x);
        // Runs from -1 at x = 0 up to 1 at x = 0.5 and back. It does not start at zero, so the
        // envelope's rise from zero is what prevents a click.
        case Wave::Triangle: return 1 - 4 * std::abs(x - 0.5f);
        case Wave::SoftSquare: return std::tanh(3 * std::sin(kTwoPi * x)) * 0.8f;
        // Two harmonics short of a saw: buzzy without the aliasing of a hard edge.
        case Wave::Saw: return 0.6f * (std::sin(kTwoPi * x) + std::sin(2 * kTwoPi * x) / 2 + std::sin(3 * kTwoPi * x) / 3);
    }
    return 0;
}

// Attack-decay envelope: a short rise, then a fall that reaches zero exactly at the end.
float Envelope(float t, float length, float attack) {
    if (t < 0 || t >= length) return 0;
    if (t < attack) return t / attack;
    // With length 0.16 and attack 0.005, t = 0.0825 gives u = 0.5 and a level of 0.25. An attack
    // of 0 skips the rise above and so never divides by it.
    float u = (t - attack) / std::max(length - attack, 1e-4f);
    float fall = 1 - u;
    return fall * fall;
}

Strike Placed(Strike::Kind kind, float at, float length, float gain) {
    Strike s;
    s.kind = kind;
    // Fractions of a sample are dropped. Neither time may be negative, since the conversion to an
    // unsigned count would be undefined.
    s.start = static_cast<std::size_t>(at * kRate);
    s.count = static_cast<std::size_t>(length * kRate);
    s.length = length;
    s.gain = gain;
    return s;
}

}  // namespace

Strike ToneStrike(float at, float length, float f0, float f1, float gain, Wave w, float attack, float vibratoHz,
                  float vibratoDepth) {
    Strike s = Placed(Strike::Kind::Tone, at, length, gain);
    s.f0 = f0;
    s.f1 = f1;
    s.wave = w;
    s.attack = attack;
    s.vibratoHz = vibratoHz;
    s.vibratoDepth = vibratoDepth;
    return s;
}

Strike NoiseStrike(float at, float length, float gain, std::uint32_t seed, float cutoff) {
    Strike s = Placed(Strike::Kind::Noise, at, length, gain);
    s.seed = seed;
    s.cutoff = cutoff;
    return s;
}

float StrikeVoice::Next() {
    const Strike& s = *strike_;
    const float t = static_cast<float>(at_++) / kRate;
    if (s.kind == Strike::Kind::Tone) {
        // Equal times give equal pitch ratios: 330 to 660 Hz passes about 467 Hz halfway, not 495.
        // Both pitches must be above zero.
        float f = s.f0 * std::pow(s.f1 / s.f0, t / s.length);
        if (s.vibratoDepth > 0) f *= 1 + s.vibratoDepth * std::sin(kTwoPi * s.vibratoHz * t);
        // The phase is summed step by step, so a changing pitch bends the wave without a jump.
        phase_ += f / kRate;
        return s.gain * Envelope(t, s.length, s.attack) * Osc(s.wave, static_cast<float>(phase_));
    }
    seed_ = seed_ * 1664525u + 1013904223u;
    float white = static_cast<float>(seed_ >> 8) / 8388608.0f - 1.0f;
    // Falls from cutoff + 0.01 to 0.01, so the noise grows duller as it fades.
    float c = s.cutoff * (1 - t / s.length) + 0.01f;
    low_ += c * (white - low_);
    return s.gain * Envelope(t, s.length, 0.004f) * low_;
}

void Add(Buffer& b, const Strike& strike) {
    StrikeVoice voice(strike);
    for (std::size_t i = 0; i < strike.count && strike.start + i < b.s.size(); ++i) b.s[strike.start + i] += voice.Next();
}

float Note(int semitones) { return 440.0f * std::pow(2.0f, static_cast<float>(semitones) / 12.0f); }

// The fade is 220 samples, about 5 ms, or a quarter of a shorter buffer. A silent buffer gets
// scale 0 instead of a division by zero.
Finisher::Finisher(std::size_t size, float loudest, float peak)
    : size_(size), fade_(std::min<std::size_t>(size / 4, kRate / 200)), scale_(loudest > 0 ? peak / loudest : 0) {}

std::int16_t Finisher::operator()(std::size_t i, float v) const {
    float g = 1;
    if (i < fade_) g = static_cast<float>(i) / static_cast<float>(fade_);
    // The first and last samples get a gain of 0. Below four samples fade_ is 0, and neither
    // branch divides by it.
    if (size_ - 1 - i < fade_) g = std::min(g, static_cast<float>(size_ - 1 - i) / static_cast<float>(fade_));
    return static_cast<std::int16_t>(std::lround(std::clamp(v * scale_ * g, -1.0f, 1.0f) * 32767.0f));
}

AudioClipRef Finish(const std::string& name, Buffer& b, float peak) {
    float m = 0;
    for (float v : b.s) m = std::max(m, std::abs(v));
    const Finisher finish(b.s.size(), m, peak);
    std::vector<std::int16_t> out(b.s.size());
    for (std::size_t i = 0; i < b.s.size(); ++i) out[i] = finish(i, b.s[i]);
    return std::make_shared<AudioClip>(name, kRate, 1, std::move(out));
}

}  // namespace zorvik::synth
