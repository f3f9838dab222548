#pragma once
// The last few frames of a recording, small opaque pictures of one size, oldest
// first. Each frame is packed as it arrives (PngRows: its rows filtered and
// deflated), so the ring holds about a tenth of its pictures' bytes, and those
// are the very bytes an animated PNG stores, written out without packing again.
//
// Each slot keeps its memory from then on: shaping reserves room for a frame that
// packs to a sixth of its pictures' bytes, a frame that packs larger grows its slot
// once, and a full ring packs each new frame over its oldest. So recording
// allocates next to nothing once the first recording has begun.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/PngRows.h"

namespace zorvik {

class FrameRing {
public:
    FrameRing();

    // Empties the ring and sets the size of its frames, keeping the slots' memory.
    void Shape(int width, int height, int capacity);
    // Forgets every frame, keeping the size and the memory.
    void Clear() { first_ = count_ = 0; }

    // Packs `rgba` (width() x height() RGBA8, rows top first; its alpha is not kept) as
    // the newest frame: when the ring is full the oldest frame is gone. False, with
    // nothing added, for an unshaped ring or a picture of another size.
    bool Push(std::span<const std::uint8_t> rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    int capacity() const { return capacity_; }
    int count() const { return count_; }
    bool empty() const { return count_ == 0; }
    // The bytes of one frame's picture, RGBA8.
    std::size_t frameBytes() const { return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4; }
    // Frame `i` of count(), 0 the oldest, as packed (PngRows); empty past the end.
    std::span<const std::uint8_t> Packed(int i) const;
    // Frame `i` as opaque RGBA8 into `rgba` (frameBytes() long); false when there is no
    // such frame or `rgba` is not its size.
    bool Unpack(int i, std::span<std::uint8_t> rgba) const;
    // The memory the frames are kept in, whether used or not.
    std::size_t heldBytes() const;

private:
    int Slot(int i) const { return (first_ + i) % capacity_; }

    std::vector<std::vector<std::uint8_t>> slots_;
    RowPacker packer_;
    mutable RowUnpacker unpacker_;
    int width_ = 0, height_ = 0, capacity_ = 0;
    int first_ = 0, count_ = 0;
};

}  // namespace zorvik
