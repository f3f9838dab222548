/*
 * Draws a small picture that depends only on the bytes of a name. One hash supplies both the
 * colour and the pattern of cells, and the pixels are then filled from these two. No state is
 * kept, so a change to the hash, the colour steps or the bit positions changes the pictures of
 * existing names.
 */
#include "platform/services/Avatar.h"

#include <array>

namespace zorvik {
namespace {

// The cast keeps bytes above 127 from being sign-extended where char is signed, so platforms agree
// on the hash.
std::uint64_t Fnv1a(std::string_view text) {
    std::uint64_t h = 1469598103934665603ull;
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// A saturated colour from a hue in [0, 360).
std::array<std::uint8_t, 3> HueColor(int hue) {
    // In each sector one channel is 240, one is 40 and the third moves between them. Hue 75 is
    // sector 1 with rise 90 and fall 190, giving {190, 240, 40}.
    const int sector = hue / 60;
    const int rise = (hue % 60) * 200 / 60 + 40;
    const int fall = 240 - (rise - 40);
    switch (sector) {
        case 0: return {240, static_cast<std::uint8_t>(rise), 40};
        case 1: return {static_cast<std::uint8_t>(fall), 240, 40};
        case 2: return {40, 240, static_cast<std::uint8_t>(rise)};
        case 3: return {40, static_cast<std::uint8_t>(fall), 240};
        case 4: return {static_cast<std::uint8_t>(rise), 40, 240};
        default: return {240, 40, static_cast<std::uint8_t>(fall)};
    }
}

}  // namespace

AvatarPixels DrawAvatar(std::string_view name) {
    constexpr int kCells = 5;
    constexpr int kMargin = 1;                                   // pixels of ground around the pattern
    constexpr int kCell = (AvatarPixels::kSize - 2 * kMargin) / kCells;  // 6 pixels
    const std::uint64_t h = Fnv1a(name);
    const auto ink = HueColor(static_cast<int>(h % 360));
    const std::array<std::uint8_t, 3> ground{236, 236, 240};

    // Fifteen bits decide the left three columns; the right two mirror them.
    bool on[kCells][kCells] = {};
    // Uses bits 16 to 30 of the hash. Column 2 mirrors onto itself.
    for (int y = 0; y < kCells; ++y)
        for (int x = 0; x < 3; ++x) on[y][x] = on[y][kCells - 1 - x] = (h >> (16 + y * 3 + x)) & 1u;

    AvatarPixels out;
    // Sets alpha to opaque here; the loop writes only the three colour bytes.
    out.rgba.assign(AvatarPixels::kBytes, 255);
    for (int py = 0; py < AvatarPixels::kSize; ++py) {
        for (int px = 0; px < AvatarPixels::kSize; ++px) {
            const int cx = (px - kMargin) / kCell, cy = (py - kMargin) / kCell;
            // The margin needs its own test: for px 0 the division truncates -1/6 to cell 0. At px
            // 31 the cell is 5, which must be rejected before it indexes the pattern.
            const bool inside = px >= kMargin && py >= kMargin && cx < kCells && cy < kCells;
            const auto& c = inside && on[cy][cx] ? ink : ground;
            std::uint8_t* p = &out.rgba[(static_cast<std::size_t>(py) * AvatarPixels::kSize + px) * 4];
            p[0] = c[0];
            p[1] = c[1];
            p[2] = c[2];
        }
    }
    return out;
}

}  // namespace zorvik
