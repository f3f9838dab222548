/*
 * Walks the chunks once, front to back, and returns an Apng whose error stays empty when no check
 * failed. A frame control opens a frame, image data gathers in one buffer, and the next frame
 * control or the end chunk closes the frame: ApngPutChunk wraps the data into a still PNG under
 * the file's own header, and stb_image turns that into RGBA pixels. The walk stops after the chunk
 * in which a fault is found, so look at error before the frames.
 */
#pragma once
// Reads an animated PNG back for tests: checks the file's structure (signature,
// chunk CRCs, one frame control per frame, sequence numbers in order) and
// decodes each frame with the still-PNG decoder, as a PNG of its own.

#include <stb_image.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zorvik::test {

struct ApngFrame {
    int delayNumerator = 0, delayDenominator = 0;
    std::vector<std::uint8_t> rgba;
};

struct Apng {
    int width = 0, height = 0;
    // plays stays -1 when no acTL chunk was read, which tells that case from the 0 that asks for
    // endless looping.
    int declaredFrames = 0, plays = -1;
    std::vector<ApngFrame> frames;
    std::string error;  // the first fault found, else empty
};

inline std::uint32_t ApngRead32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

inline void ApngPutChunk(std::vector<std::uint8_t>& out, const std::string& type, const std::uint8_t* data,
                         std::size_t size) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(size >> s));
    // Taken after the length is written, because a chunk's CRC covers its type and data but not
    // its length.
    const std::size_t at = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data, data + size);
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), out.data() + at, static_cast<uInt>(out.size() - at));
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(crc >> s));
}

inline Apng ReadApng(const std::vector<std::uint8_t>& file) {
    Apng a;
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < 8 || !std::equal(signature, signature + 8, file.begin())) {
        a.error = "no PNG signature";
        return a;
    }
    std::vector<std::uint8_t> header;  // IHDR's data
    std::vector<std::uint8_t> data;    // the current frame's image data
    std::uint32_t nextSequence = 0;
    bool ended = false;
    auto finishFrame = [&]() {
        // The first frame control arrives with no frame open, and a frame may have gathered no
        // data; neither leaves anything to decode.
        if (a.frames.empty() || data.empty()) return;
        std::vector<std::uint8_t> png(signature, signature + 8);
        // The file's header fits each frame unchanged because a frame control of another size than
        // the picture is reported as a fault.
        ApngPutChunk(png, "IHDR", header.data(), header.size());
        ApngPutChunk(png, "IDAT", data.data(), data.size());
        ApngPutChunk(png, "IEND", nullptr, 0);
        int w = 0, h = 0, channels = 0;
        stbi_uc* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels, 4);
        if (!pixels) {
            a.error = "frame " + std::to_string(a.frames.size() - 1) + " does not decode";
        } else {
            a.frames.back().rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
            stbi_image_free(pixels);
        }
        data.clear();
    };
    for (std::size_t at = 8; at < file.size() && a.error.empty();) {
        // A chunk takes at least 12 bytes: 4 of length, 4 of type and 4 of CRC. Checking this
        // first also keeps the subtraction of 12 below from wrapping round.
        if (file.size() - at < 12) {
            a.error = "a chunk is cut short";
            break;
        }
        const std::uint32_t size = ApngRead32(&file[at]);
        if (file.size() - at - 12 < size) {
            a.error = "a chunk is cut short";
            break;
        }
        const std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
        const std::uint8_t* body = &file[at + 8];
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), &file[at + 4], size + 4);
        if (crc != ApngRead32(body + size)) a.error = type + " has a wrong CRC";
        // Frame controls and fdAT chunks share one count, while IDAT carries no number: a
        // two-frame file runs fcTL 0, IDAT, fcTL 1, fdAT 2.
        auto sequence = [&](const std::uint8_t* p) {
            if (ApngRead32(p) != nextSequence++) a.error = type + " is out of sequence";
        };
        if (type == "IHDR") {
            header.assign(body, body + size);
            a.width = static_cast<int>(ApngRead32(body));
            a.height = static_cast<int>(ApngRead32(body + 4));
        } else if (type == "acTL") {
            a.declaredFrames = static_cast<int>(ApngRead32(body));
            a.plays = static_cast<int>(ApngRead32(body + 4));
        } else if (type == "fcTL") {
            finishFrame();
            sequence(body);
            if (ApngRead32(body + 4) != static_cast<std::uint32_t>(a.width) ||
                ApngRead32(body + 8) != static_cast<std::uint32_t>(a.height))
                a.error = "a frame does not cover the picture";
            ApngFrame f;
            f.delayNumerator = (body[20] << 8) | body[21];
            f.delayDenominator = (body[22] << 8) | body[23];
            a.frames.push_back(std::move(f));
        } else if (type == "IDAT") {
            if (a.frames.size() != 1) a.error = "the still picture is not the first frame";
            data.insert(data.end(), body, body + size);
        } else if (type == "fdAT") {
            sequence(body);
            // The four bytes skipped are the sequence number; the rest is the same kind of data as
            // in IDAT.
            data.insert(data.end(), body + 4, body + size);
        } else if (type == "IEND") {
            finishFrame();
            ended = true;
        }
        at += 12 + size;
    }
    // A file that ends right after a whole chunk leaves the loop without a fault, so the missing
    // end chunk is noticed here.
    if (a.error.empty() && !ended) a.error = "no IEND";
    if (a.error.empty() && a.declaredFrames != static_cast<int>(a.frames.size())) a.error = "frame count differs from acTL";
    return a;
}

}  // namespace zorvik::test
