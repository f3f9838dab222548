#pragma once
// A sound: 16-bit PCM held in memory, or, for one too long to hold whole (the
// music), made as it plays. A streamed clip opens a cursor (AudioStream) for each
// voice that plays it, which makes its samples a block at a time.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zorvik {

class AudioStream {
public:
    virtual ~AudioStream() = default;
    // The samples (frames of interleaved channels) from frame `first` on: at least one frame
    // when `first` is inside the clip, none past its end. Reading on from where the last block
    // ended is what is cheap; going back starts again from the clip's start. The block stays
    // valid until the next read.
    virtual std::span<const std::int16_t> Read(std::size_t first) = 0;
};

class AudioClip {
public:
    using StreamMaker = std::function<std::unique_ptr<AudioStream>()>;

    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
        : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)),
          frames_(channels > 0 ? samples_.size() / static_cast<std::size_t>(channels) : 0) {}
    // A clip of `frames` frames made as it plays: `open` gives each voice its own cursor.
    AudioClip(std::string name, int sampleRate, int channels, std::size_t frames, StreamMaker open)
        : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), frames_(frames), open_(std::move(open)) {}

    const std::string& name() const { return name_; }
    int frequency() const { return sampleRate_; }
    int channels() const { return channels_; }
    // The samples of a clip held in memory; empty for a streamed one.
    const std::vector<std::int16_t>& samples() const { return samples_; }
    std::size_t frameCount() const { return frames_; }
    bool streamed() const { return static_cast<bool>(open_); }
    // A cursor at the clip's start, for a streamed clip; null for one held in memory.
    std::unique_ptr<AudioStream> OpenStream() const { return open_ ? open_() : nullptr; }
    // Length in seconds.
    float length() const {
        return sampleRate_ > 0 ? static_cast<float>(frames_) / static_cast<float>(sampleRate_) : 0.0f;
    }

private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<std::int16_t> samples_;
    std::size_t frames_;
    StreamMaker open_;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace zorvik
