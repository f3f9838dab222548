#pragma once
// Avatars drawn from a player's name: a mirrored 5x5 pattern of cells in a colour
// taken from the name's hash, on a light ground. The same name always gives the
// same picture, so the services server and the on-disk services draw alike and
// nothing but the name has to be stored. Plain pixels, no engine types: the
// server links this file on its own.

#include <cstdint>
#include <string_view>
#include <vector>

namespace zorvik {

struct AvatarPixels {
    static constexpr int kSize = 32;  // width and height
    static constexpr std::size_t kBytes = static_cast<std::size_t>(kSize) * kSize * 4;
    std::vector<std::uint8_t> rgba;  // row-major RGBA8, first row at the top, kBytes long
};

AvatarPixels DrawAvatar(std::string_view name);

}  // namespace zorvik
