/*
 * Builds each of the game's sounds from a few tones and noise bursts. SynthesizeSound picks the
 * recipe by name: an effect is added up in a float Buffer and turned into a 16-bit clip by Finish,
 * while the music is only a list of notes in a Score, handed on as a streamed clip.
 * AddSynthesizedSounds runs through the name list and puts each result in the SoundLibrary. The
 * noise seeds are fixed, so a sound comes out the same on every run.
 */
#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/audio/Score.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/audio/SynthTools.h"
#include "platform/math/Mathf.h"

namespace zorvik {

namespace {

using namespace synth;
constexpr float kTwoPi = 2 * Mathf::PI;

// The music is made as it plays (Score): held whole it would be 1.5 MB for the launch.
AudioClipRef Music() {
    // Eight bars at 112 beats a minute in C major pentatonic: a soft triangle
    // lead over a sine bass and a quiet pad; every note ends inside the loop.
    const float beat = 60.0f / 112.0f;
    const int bars = 8;
    // 32 beats of 60/112 s, about 17.1 s. The longest notes last 3.9 of a bar's 4 beats, so the
    // last bar is silent before the loop comes round.
    auto score = std::make_shared<Score>(beat * 4 * bars);
    Score& music = *score;
    const int chords[4] = {-9, -4, -7, -2};                  // C, F, A minor, G (as bass roots from A4)
    const int melody[32] = {3, 7, 10, 7, 8, 7, 3, 5,        // C pentatonic steps, two per beat
                            8, 12, 10, 8, 7, 5, 3, 5,
                            0, 3, 7, 3, 5, 7, 10, 12,
                            10, 7, 5, 7, 3, 5, 3, -2};
    for (int bar = 0; bar < bars; ++bar) {
        // A semitone offset from A4: -9 is middle C, about 262 Hz, and the bass below plays it an
        // octave lower, at about 131 Hz. The four chords run twice over the eight bars.
        int root = chords[bar % 4];
        float t0 = static_cast<float>(bar) * 4 * beat;
        for (int k = 0; k < 4; ++k) music.Tone(t0 + k * beat, beat * 0.9f, Note(root - 12), Note(root - 12), 0.30f, Wave::Sine, 0.01f);
        music.Tone(t0, beat * 3.9f, Note(root), Note(root), 0.06f, Wave::Triangle, 0.3f);
        music.Tone(t0, beat * 3.9f, Note(root + 4), Note(root + 4), 0.05f, Wave::Triangle, 0.3f);
        for (int k = 0; k < 4; ++k) {
            // Each bar reads its own row of eight steps, two per beat. The second pass (bars 4 to
            // 7) starts one step later, which varies the tune: bar 5, beat 2 gives 1 * 8 + 4 + 1 =
            // 13.
            int idx = (bar % 4) * 8 + k * 2 + (bar >= 4 ? 1 : 0);
            float start = t0 + k * beat;
            music.Tone(start, beat * 0.45f, Note(melody[idx]), Note(melody[idx]), 0.22f, Wave::Triangle, 0.008f);
            // The wrap is needed in the last beat of bar 7, where idx is 31 and the next step is 0
            // again.
            int idx2 = (idx + 1) % 32;
            music.Tone(start + beat * 0.5f, beat * 0.45f, Note(melody[idx2]), Note(melody[idx2]), 0.16f, Wave::Triangle, 0.008f);
        }
        // A light tick on every off-beat.
        for (int k = 0; k < 4; ++k) music.Noise(t0 + (k + 0.5f) * beat, 0.03f, 0.05f, 77u + static_cast<unsigned>(bar * 4 + k));
    }
    return StreamedClip("music", std::move(score), 0.5f);
}

}  // namespace

// Each name here needs a branch in SynthesizeSound; one without it would yield null, which
// SoundLibrary::Add drops silently.
const std::vector<std::string>& SynthesizedSoundNames() {
    static const std::vector<std::string> names = {"jump", "upjump", "coin", "bomb", "tick", "nothing", "gameOver",
                                                   "newRecord", "recordFailed", "rewarded", "button", "wind", "achieved",
                                                   "progressMade", "music"};
    return names;
}

// Finish scales the loudest sample to the peak given, so the gains within a recipe only set the
// balance between its parts; the last argument sets how loud the sound is. A part that runs past
// its Buffer is cut, so a longer note needs a longer Buffer too.
AudioClipRef SynthesizeSound(const std::string& name) {
    if (name == "jump") {
        Buffer b(0.16f);
        Tone(b, 0, 0.16f, 330, 660, 1.0f, Wave::Triangle);
        return Finish(name, b, 0.55f);
    }
    if (name == "upjump") {
        Buffer b(0.24f);
        Tone(b, 0, 0.24f, 420, 1100, 1.0f, Wave::Triangle);
        // An octave above the main glide all the way, at a fifth of its gain, to brighten it.
        Tone(b, 0, 0.24f, 840, 2200, 0.2f, Wave::Sine);
        return Finish(name, b, 0.55f);
    }
    if (name == "coin") {
        Buffer b(0.32f);
        Tone(b, 0, 0.09f, Note(14), Note(14), 1.0f, Wave::SoftSquare);
        // Starts 0.02 s before the first note ends, so there is no gap, and ends with the buffer
        // at 0.32 s.
        Tone(b, 0.07f, 0.25f, Note(19), Note(19), 1.0f, Wave::SoftSquare);
        return Finish(name, b, 0.45f);
    }
    if (name == "bomb") {
        Buffer b(0.9f);
        Noise(b, 0, 0.9f, 1.0f, 12345u);
        // The low thump falls from 120 to 40 Hz and is gone by 0.6 s, leaving the noise to die
        // away alone.
        Tone(b, 0, 0.6f, 120, 40, 0.8f, Wave::Sine);
        return Finish(name, b, 0.75f);
    }
    if (name == "tick") {
        Buffer b(0.05f);
        Tone(b, 0, 0.05f, 1800, 1500, 1.0f, Wave::Sine, 0.002f);
        return Finish(name, b, 0.4f);
    }
    if (name == "nothing") {
        // A dull, low "no" for a tap that does nothing.
        Buffer b(0.22f);
        Tone(b, 0, 0.22f, 220, 180, 1.0f, Wave::Triangle);
        return Finish(name, b, 0.4f);
    }
    if (name == "gameOver") {
        Buffer b(1.3f);
        const int steps[4] = {3, 2, 0, -5};
        // Notes start 0.25 s apart and last 0.3 s, so they overlap slightly. The last is longer,
        // sags to 97% of its pitch and ends at 0.75 + 0.55 = 1.3 s, the buffer's length.
        for (int i = 0; i < 4; ++i)
            Tone(b, 0.25f * static_cast<float>(i), i == 3 ? 0.55f : 0.3f, Note(steps[i]), Note(steps[i]) * (i == 3 ? 0.97f : 1.0f),
                 1.0f, Wave::Triangle, 0.01f);
        return Finish(name, b, 0.6f);
    }
    if (name == "newRecord") {
        Buffer b(1.0f);
        const int steps[4] = {3, 7, 10, 15};
        for (int i = 0; i < 4; ++i) Tone(b, 0.11f * static_cast<float>(i), i == 3 ? 0.6f : 0.2f, Note(steps[i]), Note(steps[i]), 1.0f, Wave::Triangle);
        // Joins the last note, which also starts at 0.33 s, seven semitones above it.
        Tone(b, 0.33f, 0.6f, Note(22), Note(22), 0.3f, Wave::Sine);
        return Finish(name, b, 0.6f);
    }
    if (name == "recordFailed") {
        Buffer b(0.7f);
        Tone(b, 0, 0.3f, Note(3), Note(3), 1.0f, Wave::Triangle);
        Tone(b, 0.25f, 0.45f, Note(-1), Note(-2), 1.0f, Wave::Triangle);
        return Finish(name, b, 0.5f);
    }
    if (name == "rewarded") {
        Buffer b(0.8f);
        const int steps[5] = {7, 12, 16, 19, 24};
        // Each note rings for 0.45 s while the next starts after 0.07 s, so the five pile up into
        // a chord; the last ends at 0.73 s.
        for (int i = 0; i < 5; ++i) Tone(b, 0.07f * static_cast<float>(i), 0.45f, Note(steps[i]), Note(steps[i]), 0.8f, Wave::Sine);
        return Finish(name, b, 0.55f);
    }
    if (name == "button") {
        Buffer b(0.07f);
        Tone(b, 0, 0.07f, 900, 700, 1.0f, Wave::Triangle, 0.002f);
        return Finish(name, b, 0.4f);
    }
    if (name == "wind") {
        // A gust: noise through a low-pass whose opening swells and falls twice.
        Buffer b(3.0f);
        std::uint32_t seed = 4242u;
        float y = 0, y2 = 0;
        for (std::size_t i = 0; i < b.s.size(); ++i) {
            // Unsigned overflow wraps, which the generator relies on. The top 24 bits are then
            // mapped to -1 up to just below 1.
            seed = seed * 1664525u + 1013904223u;
            float white = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
            float t = static_cast<float>(i) / kSynthRate;
            // Zero at both ends of the 3 s and 1 in the middle; the 3.0f must match the buffer's
            // length.
            float swell = std::sin(Mathf::PI * t / 3.0f);
            // Stays between 0.01 and 0.04. At 1.5 s swell is 1 and the slower wobble gives about
            // 0.72, so the cutoff is about 0.032.
            float cutoff = 0.01f + 0.03f * swell * (0.6f + 0.4f * std::sin(kTwoPi * t * 0.7f));
            y += cutoff * (white - y);
            // A second pass through the same filter takes more of the hiss out than one pass
            // would.
            y2 += cutoff * (y - y2);
            b.s[i] = swell * swell * y2;
        }
        return Finish(name, b, 0.35f);
    }
    if (name == "achieved") {
        // A bright fanfare: a rising major arpeggio that lands on a held chord.
        Buffer b(1.1f);
        const int steps[4] = {3, 7, 10, 15};
        for (int i = 0; i < 4; ++i)
            Tone(b, 0.08f * static_cast<float>(i), 0.18f, Note(steps[i]), Note(steps[i]), 0.9f, Wave::SoftSquare, 0.005f);
        // The chord enters at 0.32 s, while the arpeggio's last note (0.24 to 0.42 s) still
        // sounds, and ends at 1.07 s.
        for (int n : {15, 19, 22}) Tone(b, 0.32f, 0.75f, Note(n), Note(n), 0.45f, Wave::Triangle, 0.01f);
        return Finish(name, b, 0.55f);
    }
    if (name == "progressMade") {
        // Two quick rising notes: a step reached, not yet the goal.
        Buffer b(0.3f);
        Tone(b, 0, 0.12f, Note(10), Note(10), 1.0f, Wave::Triangle, 0.004f);
        Tone(b, 0.1f, 0.2f, Note(15), Note(15), 1.0f, Wave::Triangle, 0.004f);
        return Finish(name, b, 0.45f);
    }
    if (name == "music") return Music();
    return nullptr;
}

void AddSynthesizedSounds() {
    // Each sound is made before Add takes the library's lock, so readers wait only for the
    // insertion.
    for (const std::string& n : SynthesizedSoundNames()) SoundLibrary::Add(SynthesizeSound(n));
}

}  // namespace zorvik
