#pragma once
// PNG files from RGBA8 pixels.

#include <cstdint>
#include <string>
#include <vector>

namespace zorvik {

// Writes rows top first; false (and a log line) on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
// Reads a PNG into RGBA8, rows top first; false if it cannot be read.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba);

}  // namespace zorvik
