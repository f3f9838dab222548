/*
 * Keeps a texture's pixels on the CPU, either raw in pixels_ or compressed in packed_, and tracks
 * which rows have changed. Pack moves them into the compressed form; pixel access calls Unpack
 * first, so callers need not know which form is held. SetPixel leaves marking the change to its
 * caller, as Fill does with one Apply at the end.
 */
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <cmath>

#include "platform/render/PngRows.h"

namespace zorvik {

std::shared_ptr<Texture2D> Texture2D::CreateRenderTarget(int width, int height) {
    // Built at 0 by 0 and sized afterwards, so the constructor is not asked for pixels of the
    // target's size.
    auto t = std::make_shared<Texture2D>(0, 0);
    t->width_ = width;
    t->height_ = height;
    t->renderTarget_ = true;
    return t;
}

void Texture2D::ResizeRenderTarget(int width, int height) {
    if (!renderTarget_) return;
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

Texture2D::~Texture2D() {
    if (gpuHandle_ && deleter_) deleter_(gpuHandle_);
}

namespace {
// Rounds to nearest after clamping: 0.5 becomes 127.5 and is stored as 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

// Does nothing for other formats, render targets, empty textures or ones already packed.
void Texture2D::Pack() {
    if (format_ != TextureFormat::Rgba8 || renderTarget_ || pixels_.empty() || !packed_.empty()) return;
    bool opaque = true;
    // Stops at the first alpha below 255. A fully opaque picture is packed without its alpha
    // channel.
    for (std::size_t i = 3; i < pixels_.size() && opaque; i += 4) opaque = pixels_[i] == 255;
    // zlib's fastest level: the pictures are packed as they are painted, at start.
    RowPacker packer(1);
    std::vector<std::uint8_t> out;
    out.reserve(pixels_.size() / 16);
    // On failure the raw pixels are still in place, as they are released only after packing has
    // worked.
    if (!packer.Pack(width_, height_, pixels_, out, opaque ? PackedPixels::Rgb : PackedPixels::Rgba)) return;
    out.shrink_to_fit();
    packed_ = std::move(out);
    packedOpaque_ = opaque;
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(pixels_);
}

// Const so that GetPixel can call it, yet it changes both buffers; even a read can therefore
// allocate.
void Texture2D::Unpack() const {
    if (packed_.empty()) return;
    pixels_.resize(ByteCount(width_, height_, format_));
    RowUnpacker unpacker;
    // Only a picture this texture packed is here, so it unpacks; were it not to, a blank
    // picture beats a torn one.
    if (!unpacker.Unpack(width_, height_, packed_, pixels_, packedOpaque_ ? PackedPixels::Rgb : PackedPixels::Rgba))
        std::fill(pixels_.begin(), pixels_.end(), 0);
    std::vector<std::uint8_t>().swap(packed_);
}

void Texture2D::SetPixel(int x, int y, Color c) {
    Unpack();
    // Writes outside the picture are ignored, whereas GetPixel clamps to the nearest edge pixel.
    if (pixels_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (format_ == TextureFormat::Alpha8) {
        pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = ToByte(c.a);
        return;
    }
    std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    pixels_[i] = ToByte(c.r);
    pixels_[i + 1] = ToByte(c.g);
    pixels_[i + 2] = ToByte(c.b);
    pixels_[i + 3] = ToByte(c.a);
}

Color Texture2D::GetPixel(int x, int y) const {
    Unpack();
    if (pixels_.empty()) return {};
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    if (format_ == TextureFormat::Alpha8)
        return {1, 1, 1, pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] / 255.0f};
    std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f};
}

void Texture2D::SetHeight(int height) {
    Unpack();
    height_ = std::max(height, 0);
    // Rows are stored one after another and the width stays, so existing rows keep their place.
    // Growing adds zeroed rows at the end; shrinking cuts the last ones.
    pixels_.resize(ByteCount(width_, height_, format_), 0);
    Apply();
}

void Texture2D::ApplyRows(int first, int count) {
    first = std::clamp(first, 0, height_);
    int end = std::clamp(first + count, first, height_);
    if (end == first) return;
    if (!dirty_ || dirtyRows_.count == 0) {
        dirtyRows_ = {first, end - first};
    } else {
        // One span covers all changes, gaps included: rows 2 to 4 and then 10 to 11 become first
        // 2, count 10.
        int from = std::min(first, dirtyRows_.first), to = std::max(end, dirtyRows_.first + dirtyRows_.count);
        dirtyRows_ = {from, to - from};
    }
    dirty_ = true;
}

void Texture2D::Fill(Color c) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) SetPixel(x, y, c);
    Apply();
}

}  // namespace zorvik
