#pragma once
// A picture's rows as a PNG stores them: each row a filter byte ("Up": the row
// above taken off) and its RGB (opaque) or RGBA bytes, deflated in the zlib
// format. These are the bytes of a PNG's IDAT chunk (or an animated PNG's fdAT
// after its sequence number), so a picture packed once is written out as it is.
//
// A packer and an unpacker keep their zlib state and scratch rows from one
// picture to the next: once they have handled a picture of a size, another of
// that size allocates nothing.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zorvik {

// What a packed picture keeps of its RGBA8 pixels: the colour alone (it is opaque), or all four.
enum class PackedPixels { Rgb = 3, Rgba = 4 };

class RowPacker {
public:
    // `level`: zlib's compression level, 1 (fastest) to 9 (smallest).
    explicit RowPacker(int level);
    ~RowPacker();
    RowPacker(const RowPacker&) = delete;
    RowPacker& operator=(const RowPacker&) = delete;

    // Packs `rgba` (width x height RGBA8, rows top first; as Rgb its alpha is left out)
    // into `out`, replacing what it held and keeping its capacity. False for a picture
    // whose bytes do not match its size.
    bool Pack(int width, int height, std::span<const std::uint8_t> rgba, std::vector<std::uint8_t>& out,
              PackedPixels kept = PackedPixels::Rgb);

private:
    struct Stream;
    std::unique_ptr<Stream> stream_;
    std::vector<std::uint8_t> lines_;
};

class RowUnpacker {
public:
    RowUnpacker();
    ~RowUnpacker();
    RowUnpacker(const RowUnpacker&) = delete;
    RowUnpacker& operator=(const RowUnpacker&) = delete;

    // Unpacks what a RowPacker packed, keeping `kept`, into `rgba` (width x height RGBA8;
    // opaque from Rgb). False, with `rgba` left in an unknown state, when the bytes are not
    // such a picture.
    bool Unpack(int width, int height, std::span<const std::uint8_t> packed, std::span<std::uint8_t> rgba,
                PackedPixels kept = PackedPixels::Rgb);

private:
    struct Stream;
    std::unique_ptr<Stream> stream_;
    std::vector<std::uint8_t> lines_;
};

}  // namespace zorvik
