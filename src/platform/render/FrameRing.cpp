#include "platform/render/FrameRing.h"

#include <algorithm>

namespace zorvik {

void FrameRing::Shape(int width, int height, int capacity) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    capacity_ = std::max(capacity, 0);
    const std::size_t bytes = frameBytes() * static_cast<std::size_t>(capacity_);
    if (storage_.size() < bytes) storage_.resize(bytes);
    Clear();
}

std::span<std::uint8_t> FrameRing::Push() {
    if (capacity_ == 0 || frameBytes() == 0) return {};
    int slot;
    if (count_ < capacity_) {
        slot = (first_ + count_) % capacity_;
        ++count_;
    } else {
        slot = first_;
        first_ = (first_ + 1) % capacity_;
    }
    return {storage_.data() + static_cast<std::size_t>(slot) * frameBytes(), frameBytes()};
}

void FrameRing::DropNewest() {
    if (count_ > 0) --count_;
}

std::span<const std::uint8_t> FrameRing::Frame(int i) const {
    if (i < 0 || i >= count_) return {};
    const int slot = (first_ + i) % capacity_;
    return {storage_.data() + static_cast<std::size_t>(slot) * frameBytes(), frameBytes()};
}

}  // namespace zorvik
