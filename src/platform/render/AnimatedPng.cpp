#include "platform/render/AnimatedPng.h"

#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace zorvik {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr int kChannels = 3;  // the frames are opaque: alpha would only add bytes

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

// A chunk: length, type, data, and the CRC of type and data.
void Chunk(std::vector<std::uint8_t>& out, std::string_view type, std::span<const std::uint8_t> data) {
    Put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    Put32(out, static_cast<std::uint32_t>(crc));
}

int PaethPredictor(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// The frame as PNG scanlines, each a filter byte and its RGB bytes. Paeth
// filtering on every row suits pictures of flat colours and soft gradients.
void Filter(int width, int height, std::span<const std::uint8_t> rgba, std::vector<std::uint8_t>& rgb,
            std::vector<std::uint8_t>& lines) {
    const std::size_t stride = static_cast<std::size_t>(width) * kChannels;
    rgb.resize(stride * static_cast<std::size_t>(height));
    for (std::size_t i = 0, o = 0; o < rgb.size(); i += 4, o += 3) {
        rgb[o] = rgba[i];
        rgb[o + 1] = rgba[i + 1];
        rgb[o + 2] = rgba[i + 2];
    }
    lines.resize((stride + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgb.data() + static_cast<std::size_t>(y) * stride;
        const std::uint8_t* up = y > 0 ? row - stride : nullptr;
        std::uint8_t* out = lines.data() + static_cast<std::size_t>(y) * (stride + 1);
        *out++ = 4;  // Paeth
        for (std::size_t x = 0; x < stride; ++x) {
            const int a = x >= kChannels ? row[x - kChannels] : 0;
            const int b = up ? up[x] : 0;
            const int c = up && x >= kChannels ? up[x - kChannels] : 0;
            out[x] = static_cast<std::uint8_t>(row[x] - PaethPredictor(a, b, c));
        }
    }
}

// A frame control chunk's data: the frame covers the whole picture and replaces what was shown.
std::vector<std::uint8_t> FrameControl(std::uint32_t sequence, int width, int height, int framesPerSecond) {
    std::vector<std::uint8_t> d;
    Put32(d, sequence);
    Put32(d, static_cast<std::uint32_t>(width));
    Put32(d, static_cast<std::uint32_t>(height));
    Put32(d, 0);  // x offset
    Put32(d, 0);  // y offset
    Put16(d, 1);  // delay: 1 / framesPerSecond s
    Put16(d, static_cast<std::uint16_t>(framesPerSecond));
    d.push_back(0);  // dispose: none
    d.push_back(0);  // blend: source
    return d;
}

}  // namespace

std::vector<std::uint8_t> EncodeAnimatedPng(int width, int height, std::span<const std::span<const std::uint8_t>> frames,
                                            int framesPerSecond) {
    std::vector<std::uint8_t> out;
    if (width <= 0 || height <= 0 || framesPerSecond <= 0 || framesPerSecond > 0xFFFF || frames.empty()) return out;
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    for (std::span<const std::uint8_t> f : frames)
        if (f.size() != bytes) return out;

    out.insert(out.end(), std::begin(kSignature), std::end(kSignature));
    std::vector<std::uint8_t> header;
    Put32(header, static_cast<std::uint32_t>(width));
    Put32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filters, no interlace
    Chunk(out, "IHDR", header);
    std::vector<std::uint8_t> animation;
    Put32(animation, static_cast<std::uint32_t>(frames.size()));
    Put32(animation, 0);  // plays: forever
    Chunk(out, "acTL", animation);

    std::vector<std::uint8_t> rgb, lines, packed;
    std::uint32_t sequence = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        Chunk(out, "fcTL", FrameControl(sequence++, width, height, framesPerSecond));
        Filter(width, height, frames[i], rgb, lines);
        // The first frame is the still picture (IDAT); the others carry a sequence number first (fdAT).
        packed.clear();
        if (i > 0) Put32(packed, sequence++);
        const std::size_t at = packed.size();
        uLongf size = compressBound(static_cast<uLong>(lines.size()));
        packed.resize(at + size);
        // Level 3: the clip is written while the player waits on the share button, and
        // 6 or more took nearly twice as long for a tenth off the file (bench/clip_record).
        if (compress2(packed.data() + at, &size, lines.data(), static_cast<uLong>(lines.size()), 3) != Z_OK) return {};
        packed.resize(at + size);
        Chunk(out, i == 0 ? "IDAT" : "fdAT", packed);
    }
    Chunk(out, "IEND", {});
    return out;
}

bool WriteAnimatedPng(const std::string& path, int width, int height,
                      std::span<const std::span<const std::uint8_t>> frames, int framesPerSecond) {
    const std::vector<std::uint8_t> file = EncodeAnimatedPng(width, height, frames, framesPerSecond);
    if (file.empty()) {
        Debug::LogError(fmt::format("Animated PNG {}: no frames to write", path));
        return false;
    }
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(part, ignored);
            Debug::LogError(fmt::format("Animated PNG {}: could not write the file", path));
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    if (ec) {
        std::filesystem::remove(part, ec);
        Debug::LogError(fmt::format("Animated PNG {}: could not put the file in place", path));
        return false;
    }
    return true;
}

}  // namespace zorvik
