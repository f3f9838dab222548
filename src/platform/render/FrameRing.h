#pragma once
// The last few frames of a recording, small RGBA8 pictures of one size, oldest
// first. Its memory is one block taken when it is first shaped and kept from
// then on: a full ring writes each new frame over its oldest, and clearing or
// reshaping to a size that fits reuses the block, so recording allocates
// nothing once the first recording has begun.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zorvik {

class FrameRing {
public:
    // Empties the ring and sets the size of its frames; grows the block only when
    // `capacity` frames of this size do not fit in it.
    void Shape(int width, int height, int capacity);
    // Forgets every frame, keeping the size and the memory.
    void Clear() { first_ = count_ = 0; }

    // The slot of the frame after the newest, which becomes the newest: when the
    // ring is full it is the oldest frame's, which is gone. Empty when unshaped.
    std::span<std::uint8_t> Push();
    // Takes back the newest frame, when its pixels never came.
    void DropNewest();

    int width() const { return width_; }
    int height() const { return height_; }
    int capacity() const { return capacity_; }
    int count() const { return count_; }
    bool empty() const { return count_ == 0; }
    std::size_t frameBytes() const { return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4; }
    // Frame `i` of count(), 0 the oldest; rows top first.
    std::span<const std::uint8_t> Frame(int i) const;
    // The block the frames live in (to see that it is reused).
    const std::uint8_t* storage() const { return storage_.data(); }

private:
    std::vector<std::uint8_t> storage_;
    int width_ = 0, height_ = 0, capacity_ = 0;
    int first_ = 0, count_ = 0;
};

}  // namespace zorvik
