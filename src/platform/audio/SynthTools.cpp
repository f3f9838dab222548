#include "platform/audio/SynthTools.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace zorvik::synth {

namespace {

constexpr float kTwoPi = 2 * Mathf::PI;

float Osc(Wave w, float phase) {
    float x = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine: return std::sin(kTwoPi * x);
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
    float u = (t - attack) / std::max(length - attack, 1e-4f);
    float fall = 1 - u;
    return fall * fall;
}

}  // namespace

void Tone(Buffer& b, float at, float length, float f0, float f1, float gain, Wave w, float attack, float vibratoHz,
          float vibratoDepth) {
    double phase = 0;
    std::size_t start = static_cast<std::size_t>(at * kRate);
    std::size_t n = static_cast<std::size_t>(length * kRate);
    for (std::size_t i = 0; i < n && start + i < b.s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float f = f0 * std::pow(f1 / f0, t / length);
        if (vibratoDepth > 0) f *= 1 + vibratoDepth * std::sin(kTwoPi * vibratoHz * t);
        phase += f / kRate;
        b.s[start + i] += gain * Envelope(t, length, attack) * Osc(w, static_cast<float>(phase));
    }
}

void Noise(Buffer& b, float at, float length, float gain, std::uint32_t seed, float cutoff) {
    std::size_t start = static_cast<std::size_t>(at * kRate);
    std::size_t n = static_cast<std::size_t>(length * kRate);
    float y = 0;
    for (std::size_t i = 0; i < n && start + i < b.s.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        float white = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
        float t = static_cast<float>(i) / kRate;
        float c = cutoff * (1 - t / length) + 0.01f;
        y += c * (white - y);
        b.s[start + i] += gain * Envelope(t, length, 0.004f) * y;
    }
}

float Note(int semitones) { return 440.0f * std::pow(2.0f, static_cast<float>(semitones) / 12.0f); }

AudioClipRef Finish(const std::string& name, Buffer& b, float peak) {
    float m = 0;
    for (float v : b.s) m = std::max(m, std::abs(v));
    float scale = m > 0 ? peak / m : 0;
    // A few milliseconds of fade at both ends guard against any leftover step.
    std::size_t fade = std::min<std::size_t>(b.s.size() / 4, kRate / 200);
    std::vector<std::int16_t> out(b.s.size());
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        float g = 1;
        if (i < fade) g = static_cast<float>(i) / static_cast<float>(fade);
        if (b.s.size() - 1 - i < fade) g = std::min(g, static_cast<float>(b.s.size() - 1 - i) / static_cast<float>(fade));
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(b.s[i] * scale * g, -1.0f, 1.0f) * 32767.0f));
    }
    return std::make_shared<AudioClip>(name, kRate, 1, std::move(out));
}

}  // namespace zorvik::synth
