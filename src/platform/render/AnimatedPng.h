#pragma once
// Animated PNG files from a sequence of pictures of one size. Each frame is
// stored whole (opaque RGB, filtered and deflated like a still PNG: see PngRows)
// and shown for 1/framesPerSecond s; the animation loops forever. A viewer that
// does not animate shows the first frame as a plain picture.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zorvik {

// The file of frames already packed by a RowPacker (a recorded clip's); empty when
// there is nothing to write (no frames, an empty frame, a size or rate of 0).
std::vector<std::uint8_t> EncodePackedAnimatedPng(int width, int height,
                                                  std::span<const std::span<const std::uint8_t>> packed,
                                                  int framesPerSecond);
// The file of RGBA8 pictures; empty when there is nothing to write (no frames, a frame of
// the wrong size, a size or rate of 0).
std::vector<std::uint8_t> EncodeAnimatedPng(int width, int height, std::span<const std::span<const std::uint8_t>> frames,
                                            int framesPerSecond);
// Writes the encoded file next to `path` and then renames it over, so a failed
// write never leaves half a file; false with a log line on failure.
[[nodiscard]] bool WriteAnimatedPng(const std::string& path, int width, int height,
                                    std::span<const std::span<const std::uint8_t>> frames, int framesPerSecond);
[[nodiscard]] bool WritePackedAnimatedPng(const std::string& path, int width, int height,
                                          std::span<const std::span<const std::uint8_t>> packed, int framesPerSecond);

}  // namespace zorvik
