/*
 * Saves and loads RGBA8 pictures as PNG files through the stb libraries, whose function bodies the
 * two implementation macros place in this source file. Both functions report failure as false, but
 * only writing logs it.
 */
#include "platform/render/Png.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace zorvik {

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    // Widened before multiplying, so a large picture's byte count does not overflow an int. Extra
    // bytes in the buffer are accepted and ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        Debug::LogError(fmt::format("PNG {}: no pixels to write", path));
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Debug::LogError(fmt::format("PNG {}: could not write the file", path));
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba) {
    int channels = 0;
    // Asking for 4 channels makes stb expand what it reads to RGBA, so the file's own count in
    // `channels` plays no part in the size below.
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data) return false;
    rgba.assign(data, data + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(data);
    return true;
}

}  // namespace zorvik
