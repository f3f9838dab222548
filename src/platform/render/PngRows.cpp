#include "platform/render/PngRows.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>

namespace zorvik {

namespace {

constexpr std::uint8_t kUp = 2, kPaeth = 4;

std::size_t Stride(int width, std::size_t channels) { return static_cast<std::size_t>(width) * channels; }

// The distances of a + b - c to a, b and c, written out so the choice compiles to selects.
inline int PaethPredictor(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    const int ab = pa <= pb ? a : b, best = pa <= pb ? pa : pb;
    return best <= pc ? ab : c;
}

// The filtered rows of `rgba`, read straight from its RGBA bytes. Each row is told apart
// from the one above ("Up"): on the game's pictures that packs within a twentieth of the
// best filter (Paeth), at a small part of its cost, and a row is undone without waiting
// on its own pixels, so both directions run at memory speed.
void FilterRows(int width, int height, std::size_t channels, std::span<const std::uint8_t> rgba,
                std::vector<std::uint8_t>& lines) {
    const std::size_t stride = Stride(width, channels), source = static_cast<std::size_t>(width) * 4;
    lines.resize((stride + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba.data() + static_cast<std::size_t>(y) * source;
        std::uint8_t* out = lines.data() + static_cast<std::size_t>(y) * (stride + 1);
        *out++ = kUp;
        if (y == 0) {
            for (std::size_t at = 0; at < source; at += 4, out += channels)
                for (std::size_t ch = 0; ch < channels; ++ch) out[ch] = row[at + ch];
            continue;
        }
        const std::uint8_t* up = row - source;
        for (std::size_t at = 0; at < source; at += 4, out += channels)
            for (std::size_t ch = 0; ch < channels; ++ch) out[ch] = static_cast<std::uint8_t>(row[at + ch] - up[at + ch]);
    }
}

// Undoes an "Up" row, the packer's own. Without an alpha channel the pixels are opaque.
void UnfilterUpRow(const std::uint8_t* in, std::uint8_t* row, const std::uint8_t* up, std::size_t target,
                   std::size_t channels) {
    for (std::size_t at = 0; at < target; at += 4, in += channels) {
        for (std::size_t ch = 0; ch < channels; ++ch)
            row[at + ch] = static_cast<std::uint8_t>(in[ch] + (up ? up[at + ch] : 0));
        if (channels == 3) row[at + 3] = 255;
    }
}

// Undoes any of PNG's five filters, row by row, into RGBA.
bool UnfilterRows(int width, int height, std::size_t channels, const std::vector<std::uint8_t>& lines,
                  std::span<std::uint8_t> rgba) {
    const std::size_t stride = Stride(width, channels), target = static_cast<std::size_t>(width) * 4;
    // A neighbour outside the picture reads as 0.
    static constexpr std::uint8_t kNone[4] = {0, 0, 0, 0};
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = lines.data() + static_cast<std::size_t>(y) * (stride + 1);
        const std::uint8_t filter = *in++;
        if (filter > kPaeth) return false;
        std::uint8_t* row = rgba.data() + static_cast<std::size_t>(y) * target;
        const std::uint8_t* up = y > 0 ? row - target : nullptr;
        if (filter == kUp) {
            UnfilterUpRow(in, row, up, target, channels);
            continue;
        }
        for (std::size_t at = 0; at < target; at += 4) {
            const std::uint8_t* left = at > 0 ? row + at - 4 : kNone;
            const std::uint8_t* above = up ? up + at : kNone;
            const std::uint8_t* corner = up && at > 0 ? up + at - 4 : kNone;
            for (std::size_t ch = 0; ch < channels; ++ch) {
                int predicted = 0;
                if (filter == 1) predicted = left[ch];
                if (filter == 3) predicted = (left[ch] + above[ch]) / 2;
                if (filter == kPaeth) predicted = PaethPredictor(left[ch], above[ch], corner[ch]);
                row[at + ch] = static_cast<std::uint8_t>(*in++ + predicted);
            }
            if (channels == 3) row[at + 3] = 255;
        }
    }
    return true;
}

}  // namespace

struct RowPacker::Stream {
    z_stream z{};
    bool ready = false;
};

RowPacker::RowPacker(int level) : stream_(std::make_unique<Stream>()) {
    stream_->ready = deflateInit(&stream_->z, level) == Z_OK;
}

RowPacker::~RowPacker() {
    if (stream_->ready) deflateEnd(&stream_->z);
}

bool RowPacker::Pack(int width, int height, std::span<const std::uint8_t> rgba, std::vector<std::uint8_t>& out,
                     PackedPixels kept) {
    out.clear();
    if (!stream_->ready || width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return false;
    FilterRows(width, height, static_cast<std::size_t>(kept), rgba, lines_);
    z_stream& z = stream_->z;
    if (deflateReset(&z) != Z_OK) return false;
    z.next_in = lines_.data();
    z.avail_in = static_cast<uInt>(lines_.size());
    // Into the room `out` already has; a picture that packs larger than any before grows it once.
    out.resize(std::max<std::size_t>(out.capacity(), 64));
    for (;;) {
        z.next_out = out.data() + z.total_out;
        z.avail_out = static_cast<uInt>(out.size() - z.total_out);
        const int rc = deflate(&z, Z_FINISH);
        if (rc == Z_STREAM_END) break;
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
            out.clear();
            return false;
        }
        // By halves, so a slot grows to about what its busiest picture needs, not to the worst case.
        out.resize(out.size() + out.size() / 2);
    }
    out.resize(z.total_out);
    return true;
}

struct RowUnpacker::Stream {
    z_stream z{};
    bool ready = false;
};

RowUnpacker::RowUnpacker() : stream_(std::make_unique<Stream>()) {
    stream_->ready = inflateInit(&stream_->z) == Z_OK;
}

RowUnpacker::~RowUnpacker() {
    if (stream_->ready) inflateEnd(&stream_->z);
}

bool RowUnpacker::Unpack(int width, int height, std::span<const std::uint8_t> packed, std::span<std::uint8_t> rgba,
                         PackedPixels kept) {
    if (!stream_->ready || width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return false;
    const std::size_t channels = static_cast<std::size_t>(kept);
    lines_.resize((Stride(width, channels) + 1) * static_cast<std::size_t>(height));
    z_stream& z = stream_->z;
    if (inflateReset(&z) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(packed.data());
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = lines_.data();
    z.avail_out = static_cast<uInt>(lines_.size());
    // Exactly the picture's rows, and the stream ends with them.
    if (inflate(&z, Z_FINISH) != Z_STREAM_END || z.avail_out != 0) return false;
    return UnfilterRows(width, height, channels, lines_, rgba);
}

}  // namespace zorvik
