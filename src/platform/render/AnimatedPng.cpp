/*
 * Builds an animated PNG in memory and then puts it on disk. Raw RGBA pictures are first packed
 * one by one, then take the same path as frames that arrive already packed, where each is wrapped
 * in PNG chunks. The encoders signal refusal with an empty vector, and the writing step turns that
 * into a log line and false, so bad input never reaches the disk.
 */
#include "platform/render/AnimatedPng.h"

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string_view>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/render/PngRows.h"

namespace zorvik {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// PNG integers are big-endian, so the high byte goes first: 320 becomes 00 00 01 40.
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
    // The length counts the data alone, not the type or the CRC.
    Put32(out, static_cast<std::uint32_t>(data.size()));
    // Kept as an offset, not a pointer, because the inserts below may move the buffer.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    Put32(out, static_cast<std::uint32_t>(crc));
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
    // The delay is a fraction of a second, so 12 frames a second is stored exactly as 1/12.
    Put16(d, static_cast<std::uint16_t>(framesPerSecond));
    d.push_back(0);  // dispose: none
    d.push_back(0);  // blend: source
    return d;
}

}  // namespace

std::vector<std::uint8_t> EncodePackedAnimatedPng(int width, int height,
                                                  std::span<const std::span<const std::uint8_t>> packed,
                                                  int framesPerSecond) {
    std::vector<std::uint8_t> out;
    // The rate has to fit the 16-bit delay field: 65536 would be cut to 0 by the cast in
    // FrameControl.
    if (width <= 0 || height <= 0 || framesPerSecond <= 0 || framesPerSecond > 0xFFFF || packed.empty()) return out;
    // Checked before the first byte is added, so a refusal returns an empty vector and not the
    // start of a file.
    for (std::span<const std::uint8_t> f : packed)
        if (f.empty()) return out;

    out.insert(out.end(), std::begin(kSignature), std::end(kSignature));
    std::vector<std::uint8_t> header;
    Put32(header, static_cast<std::uint32_t>(width));
    Put32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filters, no interlace
    Chunk(out, "IHDR", header);
    std::vector<std::uint8_t> animation;
    Put32(animation, static_cast<std::uint32_t>(packed.size()));
    Put32(animation, 0);  // plays: forever
    Chunk(out, "acTL", animation);

    std::vector<std::uint8_t> data;
    // One counter numbers fcTL and fdAT chunks together, in file order. Three frames give fcTL 0,
    // IDAT (unnumbered), fcTL 1, fdAT 2, fcTL 3, fdAT 4.
    std::uint32_t sequence = 0;
    for (std::size_t i = 0; i < packed.size(); ++i) {
        Chunk(out, "fcTL", FrameControl(sequence++, width, height, framesPerSecond));
        // The first frame is the still picture (IDAT); the others carry a sequence number first (fdAT).
        if (i == 0) {
            Chunk(out, "IDAT", packed[i]);
            continue;
        }
        // Clearing keeps the capacity, so later frames reuse the buffer.
        data.clear();
        Put32(data, sequence++);
        data.insert(data.end(), packed[i].begin(), packed[i].end());
        Chunk(out, "fdAT", data);
    }
    Chunk(out, "IEND", {});
    return out;
}

std::vector<std::uint8_t> EncodeAnimatedPng(int width, int height, std::span<const std::span<const std::uint8_t>> frames,
                                            int framesPerSecond) {
    // Negative sides count as 0, since casting them straight to size_t would give a huge number. A
    // 320 x 180 picture needs 230400 bytes.
    const std::size_t bytes = static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)) * 4;
    for (std::span<const std::uint8_t> f : frames)
        if (f.size() != bytes) return {};
    // Level 3: 6 or more took nearly twice as long for a tenth off the file (bench/clip_record).
    RowPacker packer(3);
    std::vector<std::vector<std::uint8_t>> packed(frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (!packer.Pack(width, height, frames[i], packed[i])) return {};
    // These spans only view `packed`, which has to stay alive and unchanged until the encoder
    // returns.
    const std::vector<std::span<const std::uint8_t>> spans(packed.begin(), packed.end());
    return EncodePackedAnimatedPng(width, height, spans, framesPerSecond);
}

namespace {

// Writes `file` next to `path` and renames it over, so a failed write never leaves half a file.
bool WriteInPlace(const std::string& path, const std::vector<std::uint8_t>& file) {
    // Returning here, before anything is opened, leaves a file already at `path` as it was.
    if (file.empty()) {
        Debug::LogError(fmt::format("Animated PNG {}: no frames to write", path));
        return false;
    }
    // The same folder keeps the rename within one file system, where it needs no copy.
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        // Closing flushes the buffered bytes, so a full disk may only show up now. A failed open
        // also leaves the stream in a failed state, so the one check below covers open, write and
        // close.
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
        // This overwrites the rename's error, which is no longer needed: the branch is taken and
        // the log line doesn't print it.
        std::filesystem::remove(part, ec);
        Debug::LogError(fmt::format("Animated PNG {}: could not put the file in place", path));
        return false;
    }
    return true;
}

}  // namespace

bool WriteAnimatedPng(const std::string& path, int width, int height,
                      std::span<const std::span<const std::uint8_t>> frames, int framesPerSecond) {
    return WriteInPlace(path, EncodeAnimatedPng(width, height, frames, framesPerSecond));
}

bool WritePackedAnimatedPng(const std::string& path, int width, int height,
                            std::span<const std::span<const std::uint8_t>> packed, int framesPerSecond) {
    return WriteInPlace(path, EncodePackedAnimatedPng(width, height, packed, framesPerSecond));
}

}  // namespace zorvik
