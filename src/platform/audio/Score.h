#pragma once
// A piece written as strikes (tones and noise bursts) and played as it is made.
// Its clip holds the few hundred strikes instead of the samples (the music's
// 17 seconds would be 1.5 MB held for the whole launch): each voice that plays it
// makes the next block of samples when the mixer reaches it. The samples are
// exactly those of the same strikes added into one buffer and finished (Finish):
// they sum in the order they were added, and are scaled by the loudest sample,
// found once when the clip is made.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SynthTools.h"

namespace zorvik::synth {

struct Score {
    explicit Score(float seconds) : samples(Buffer::Samples(seconds)) {}
    void Tone(float at, float length, float f0, float f1, float gain, Wave w = Wave::Sine, float attack = 0.005f) {
        strikes.push_back(ToneStrike(at, length, f0, f1, gain, w, attack));
    }
    void Noise(float at, float length, float gain, std::uint32_t seed, float cutoff = 0.25f) {
        strikes.push_back(NoiseStrike(at, length, gain, seed, cutoff));
    }

    std::size_t samples;
    std::vector<Strike> strikes;  // in the order they sum in
};

// One voice's cursor through a score.
class ScoreStream final : public AudioStream {
public:
    static constexpr std::size_t kBlock = 1024;

    // `loudest` is the score's loudest sample before scaling (Loudest).
    ScoreStream(std::shared_ptr<const Score> score, float loudest, float peak);
    std::span<const std::int16_t> Read(std::size_t first) override;
    // The loudest sample of the score, made whole once a block at a time.
    static float Loudest(const std::shared_ptr<const Score>& score);

private:
    void Restart();
    // Makes the next `count` samples (at most kBlock) into mixed_.
    void Make(std::size_t count);

    std::shared_ptr<const Score> score_;
    Finisher finish_;
    std::vector<StrikeVoice> voices_;  // one per strike, at its next sample
    std::size_t next_ = 0;             // the next sample to make
    std::size_t blockFirst_ = 0, blockCount_ = 0;
    std::array<float, kBlock> mixed_{};
    std::array<std::int16_t, kBlock> block_{};
};

// The score as a mono clip at kRate, scaled to `peak`.
AudioClipRef StreamedClip(const std::string& name, std::shared_ptr<const Score> score, float peak);

}  // namespace zorvik::synth
