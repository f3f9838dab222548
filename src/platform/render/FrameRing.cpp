#include "platform/render/FrameRing.h"

#include <algorithm>

namespace zorvik {

namespace {
// zlib's fastest level: a frame is packed while the game runs, 12 times a second, and
// the slower levels took more of the frame for little less memory (bench/clip_record).
constexpr int kPackLevel = 1;
// A frame of a game scene packs to about a ninth of its bytes; a sixth leaves room for busier ones.
constexpr std::size_t kReservedShare = 6;
}  // namespace

FrameRing::FrameRing() : packer_(kPackLevel) {}

void FrameRing::Shape(int width, int height, int capacity) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    capacity_ = std::max(capacity, 0);
    if (slots_.size() < static_cast<std::size_t>(capacity_)) slots_.resize(static_cast<std::size_t>(capacity_));
    for (std::vector<std::uint8_t>& slot : slots_) slot.reserve(frameBytes() / kReservedShare);
    Clear();
}

bool FrameRing::Push(std::span<const std::uint8_t> rgba) {
    if (capacity_ == 0 || frameBytes() == 0 || rgba.size() != frameBytes()) return false;
    const int slot = count_ < capacity_ ? Slot(count_) : first_;
    if (!packer_.Pack(width_, height_, rgba, slots_[static_cast<std::size_t>(slot)])) {
        // The oldest frame's slot was written over: that frame is gone too.
        if (count_ == capacity_) {
            first_ = (first_ + 1) % capacity_;
            --count_;
        }
        return false;
    }
    if (count_ < capacity_)
        ++count_;
    else
        first_ = (first_ + 1) % capacity_;
    return true;
}

std::span<const std::uint8_t> FrameRing::Packed(int i) const {
    if (i < 0 || i >= count_) return {};
    return slots_[static_cast<std::size_t>(Slot(i))];
}

bool FrameRing::Unpack(int i, std::span<std::uint8_t> rgba) const {
    if (i < 0 || i >= count_ || rgba.size() != frameBytes()) return false;
    return unpacker_.Unpack(width_, height_, Packed(i), rgba);
}

std::size_t FrameRing::heldBytes() const {
    std::size_t bytes = 0;
    for (const std::vector<std::uint8_t>& slot : slots_) bytes += slot.capacity();
    return bytes;
}

}  // namespace zorvik
