#include "content/CharacterVoices.h"

#include <algorithm>

#include "platform/audio/SynthTools.h"

namespace zorvik {

using namespace synth;

const std::vector<std::string>& VoiceNames() {
    static const std::vector<std::string> names = {"boing", "honk",  "groan", "beep",  "chirp",   "whoosh",
                                                   "pop",   "bell",  "roar",  "magic", "march",   "squeak",
                                                   "whistle", "bark"};
    return names;
}

AudioClipRef SynthesizeVoice(const CharacterVoice& v, bool up, const std::string& clipName) {
    const float p = v.pitch;
    const std::string& k = v.voice;
    if (k == "boing") {
        // A spring: a sine that wobbles as it rises.
        Buffer b(up ? 0.3f : 0.22f);
        Tone(b, 0, up ? 0.3f : 0.22f, 180 * p, (up ? 720 : 420) * p, 1, Wave::Sine, 0.004f, 18, 0.12f);
        return Finish(clipName, b, 0.55f);
    }
    if (k == "honk") {
        // Two detuned reedy tones, the way a small car's horn beats; the up-jump honks twice.
        Buffer b(up ? 0.34f : 0.2f);
        for (int i = 0; i < (up ? 2 : 1); ++i) {
            float at = 0.16f * static_cast<float>(i);
            Tone(b, at, 0.16f, 400 * p, 390 * p, 1, Wave::SoftSquare, 0.01f);
            Tone(b, at, 0.16f, 500 * p, 492 * p, 0.8f, Wave::SoftSquare, 0.01f);
        }
        return Finish(clipName, b, 0.45f);
    }
    if (k == "groan") {
        // A low buzzy moan sagging in pitch, with a breath of noise.
        Buffer b(up ? 0.5f : 0.38f);
        float len = up ? 0.5f : 0.38f;
        Tone(b, 0, len, 150 * p, (up ? 190 : 105) * p, 1, Wave::Saw, 0.05f, 5, 0.05f);
        Noise(b, 0, len, 0.25f, 911u, 0.05f);
        return Finish(clipName, b, 0.5f);
    }
    if (k == "beep") {
        // Robot blips: two square notes, stepping up (jump) or a quick arpeggio (up-jump).
        Buffer b(up ? 0.27f : 0.16f);
        int n = up ? 3 : 2;
        for (int i = 0; i < n; ++i) {
            float f = Note(3 + 5 * i) * p;
            Tone(b, 0.08f * static_cast<float>(i), 0.08f, f, f, 1, Wave::SoftSquare, 0.003f);
        }
        return Finish(clipName, b, 0.4f);
    }
    if (k == "chirp") {
        // A bird-like flick up.
        Buffer b(up ? 0.2f : 0.1f);
        Tone(b, 0, 0.1f, 1500 * p, 2600 * p, 1, Wave::Sine, 0.003f);
        if (up) Tone(b, 0.1f, 0.1f, 1800 * p, 3200 * p, 0.9f, Wave::Sine, 0.003f);
        return Finish(clipName, b, 0.45f);
    }
    if (k == "whoosh") {
        // Air rushing past, with a faint engine tone.
        Buffer b(up ? 0.5f : 0.32f);
        float len = up ? 0.5f : 0.32f;
        Noise(b, 0, len, 1, 4711u, 0.35f * std::min(p, 2.0f));
        Tone(b, 0, len, 220 * p, (up ? 330 : 160) * p, 0.25f, Wave::Triangle, 0.05f);
        return Finish(clipName, b, 0.45f);
    }
    if (k == "pop") {
        // A party popper: a crack of noise and a bright squeal.
        Buffer b(up ? 0.3f : 0.2f);
        Noise(b, 0, 0.06f, 1, 1234u, 0.6f);
        Tone(b, 0.02f, up ? 0.28f : 0.18f, 900 * p, (up ? 1800 : 1300) * p, 0.5f, Wave::Triangle);
        return Finish(clipName, b, 0.5f);
    }
    if (k == "bell") {
        // A small bell: a fundamental with its inharmonic partials.
        Buffer b(up ? 0.6f : 0.45f);
        float f = (up ? Note(19) : Note(12)) * p, len = up ? 0.6f : 0.45f;
        Tone(b, 0, len, f, f, 1, Wave::Sine, 0.002f);
        Tone(b, 0, len * 0.7f, f * 2.76f, f * 2.76f, 0.4f, Wave::Sine, 0.002f);
        Tone(b, 0, len * 0.4f, f * 5.4f, f * 5.4f, 0.2f, Wave::Sine, 0.002f);
        return Finish(clipName, b, 0.45f);
    }
    if (k == "roar") {
        // A beast: rough low noise under a growling tone.
        Buffer b(up ? 0.6f : 0.42f);
        float len = up ? 0.6f : 0.42f;
        Noise(b, 0, len, 1, 6502u, 0.12f);
        Tone(b, 0, len, 110 * p, (up ? 160 : 70) * p, 0.8f, Wave::Saw, 0.03f, 30, 0.08f);
        return Finish(clipName, b, 0.6f);
    }
    if (k == "magic") {
        // A sparkle: a quick rising arpeggio of sines.
        Buffer b(up ? 0.45f : 0.32f);
        const int steps[5] = {0, 4, 7, 12, 16};
        int n = up ? 5 : 3;
        for (int i = 0; i < n; ++i) {
            float f = Note(12 + steps[i]) * p;
            Tone(b, 0.05f * static_cast<float>(i), 0.22f, f, f, 0.8f, Wave::Sine, 0.003f);
        }
        return Finish(clipName, b, 0.45f);
    }
    if (k == "march") {
        // A snare tap and a stamp, like boots landing in step.
        Buffer b(up ? 0.3f : 0.16f);
        Noise(b, 0, 0.09f, 0.8f, 2020u, 0.5f);
        Tone(b, 0, 0.12f, 140 * p, 90 * p, 1, Wave::Sine, 0.002f);
        if (up) Noise(b, 0.14f, 0.12f, 0.9f, 2021u, 0.6f);
        return Finish(clipName, b, 0.55f);
    }
    if (k == "squeak") {
        // A toy squeeze: a quick high wobble.
        Buffer b(up ? 0.22f : 0.14f);
        Tone(b, 0, up ? 0.22f : 0.14f, 1100 * p, (up ? 1700 : 900) * p, 1, Wave::Triangle, 0.004f, 25, 0.06f);
        return Finish(clipName, b, 0.45f);
    }
    if (k == "whistle") {
        // A referee's trill, or a slide whistle going up.
        Buffer b(up ? 0.4f : 0.22f);
        if (up)
            Tone(b, 0, 0.4f, 900 * p, 2100 * p, 1, Wave::Sine, 0.01f);
        else
            Tone(b, 0, 0.22f, 2000 * p, 2000 * p, 1, Wave::Sine, 0.005f, 32, 0.04f);
        Noise(b, 0, up ? 0.4f : 0.22f, 0.08f, 77u, 0.6f);
        return Finish(clipName, b, 0.4f);
    }
    if (k == "bark") {
        // A short woof: a noisy drop in pitch (twice for the up-jump).
        Buffer b(up ? 0.34f : 0.16f);
        for (int i = 0; i < (up ? 2 : 1); ++i) {
            float at = 0.18f * static_cast<float>(i);
            Tone(b, at, 0.14f, 520 * p, 260 * p, 1, Wave::Saw, 0.004f);
            Noise(b, at, 0.1f, 0.4f, 303u + static_cast<unsigned>(i), 0.3f);
        }
        return Finish(clipName, b, 0.5f);
    }
    return nullptr;
}

}  // namespace zorvik
