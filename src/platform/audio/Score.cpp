/*
 * Makes a score's samples block by block as they are asked for. StreamedClip first runs Loudest
 * over the whole score, and every stream opened from the clip then scales by that value. Read
 * serves finished samples from the current block, calls Make when it needs another and Restart
 * when it has to go back.
 */
#include "platform/audio/Score.h"

#include <algorithm>
#include <cmath>

namespace zorvik::synth {

ScoreStream::ScoreStream(std::shared_ptr<const Score> score, float loudest, float peak)
    : score_(std::move(score)), finish_(score_->samples, loudest, peak) {
    voices_.reserve(score_->strikes.size());
    Restart();
}

void ScoreStream::Restart() {
    voices_.clear();
    for (const Strike& s : score_->strikes) voices_.emplace_back(s);
    next_ = blockFirst_ = blockCount_ = 0;
}

void ScoreStream::Make(std::size_t count) {
    const std::size_t first = next_, end = next_ + count;
    std::fill(mixed_.begin(), mixed_.begin() + static_cast<std::ptrdiff_t>(count), 0.0f);
    // Strike after strike, as a buffer adds them: each sample sums them in the same order.
    const std::vector<Strike>& strikes = score_->strikes;
    for (std::size_t k = 0; k < strikes.size(); ++k) {
        // Only the overlap of strike and block is made. For a block from 1024 to 2048 and a strike
        // of 1000 samples starting at 1500, samples 1500 to 2047 are added now, and its voice goes
        // on at 2048 in the next block.
        const std::size_t from = std::max(first, strikes[k].start);
        const std::size_t to = std::min(end, strikes[k].start + strikes[k].count);
        for (std::size_t j = from; j < to; ++j) mixed_[j - first] += voices_[k].Next();
    }
    blockFirst_ = first;
    blockCount_ = count;
    next_ = end;
}

std::span<const std::int16_t> ScoreStream::Read(std::size_t first) {
    const std::size_t total = score_->samples;
    if (first >= total) return {};
    if (first >= blockFirst_ + blockCount_ || first < blockFirst_) {
        // Strike voices only move forward, so an earlier sample means starting them all again.
        if (first < next_) Restart();
        // Skipped samples are made all the same: a strike's samples follow from its earlier ones.
        while (first >= next_ + kBlock) Make(kBlock);
        Make(std::min(kBlock, total - next_));
        for (std::size_t i = 0; i < blockCount_; ++i) block_[i] = finish_(blockFirst_ + i, mixed_[i]);
    }
    // The span runs from the asked sample to the end of the block, so it may be short. It points
    // into block_, which a later Read can overwrite.
    return std::span<const std::int16_t>(block_).subspan(first - blockFirst_, blockFirst_ + blockCount_ - first);
}

float ScoreStream::Loudest(const std::shared_ptr<const Score>& score) {
    // The zeros don't matter: this pass reads mixed_ and never calls finish_.
    ScoreStream pass(score, 0, 0);
    float loudest = 0;
    while (pass.next_ < score->samples) {
        pass.Make(std::min(kBlock, score->samples - pass.next_));
        for (std::size_t i = 0; i < pass.blockCount_; ++i) loudest = std::max(loudest, std::abs(pass.mixed_[i]));
    }
    return loudest;
}

AudioClipRef StreamedClip(const std::string& name, std::shared_ptr<const Score> score, float peak) {
    // Both this and the frame count are taken before the score is moved into the lambda.
    const float loudest = ScoreStream::Loudest(score);
    const std::size_t frames = score->samples;
    return std::make_shared<AudioClip>(name, kRate, 1, frames, [score = std::move(score), loudest, peak] {
        return std::make_unique<ScoreStream>(score, loudest, peak);
    });
}

}  // namespace zorvik::synth
