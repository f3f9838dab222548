/*
 * Paints the pictures for a fixed list of three store entries in memory and keeps the finished
 * list for later callers. The first call to Entries runs Paint, which creates the entries without
 * images, fills them in parallel, then applies and packs them one by one. Each painter starts from
 * Gradient's full-size background and draws back to front, so later strokes cover earlier ones.
 * Positions come from loop indices and Hash, so the layout repeats on every run.
 */
#include "content/MoreGameContent.h"

#include <memory>

#include "content/MapPreviews.h"
#include "content/PicturePainter.h"
#include "platform/core/ParallelFor.h"

namespace zorvik::MoreGameContent {
namespace {

using PicturePainter::Canvas;
using PicturePainter::Hash;

// The painters mix these with literal coordinates laid out for 480 by 300, such as ground at y
// 270, so resizing means reworking those numbers.
constexpr int kW = MapPreviews::kWidth, kH = MapPreviews::kHeight;

Texture2DRef Gradient(Color top, Color bottom) {
    auto tex = std::make_shared<Texture2D>(kW, kH);
    for (int y = 0; y < kH; ++y) {
        // The cast keeps the division from truncating to 0; the last row reaches 299/300, just
        // short of bottom.
        Color row = Color::Lerp(top, bottom, static_cast<float>(y) / kH);
        for (int x = 0; x < kW; ++x) tex->SetPixel(x, y, row);
    }
    return tex;
}

// A leaning tower of coloured blocks on a warm evening sky.
Texture2DRef TowerTumble() {
    auto tex = Gradient(Color::Hex(0xFF9A5A), Color::Hex(0xFFE3B0));
    Canvas c{*tex};
    const Color blocks[] = {Color::Hex(0xE63946), Color::Hex(0x457B9D), Color::Hex(0x2A9D8F), Color::Hex(0xF4A261),
                            Color::Hex(0x6D597A)};
    c.Quad({0, 270}, {kW, 270}, {kW, kH}, {0, kH}, Color::Hex(0x5B3A29));
    for (int i = 0; i < 7; ++i) {
        // The sway grows with height: block 0 is 150 wide at x 240, y 236, block 5 sits at x 285,
        // and block 6 is 90 wide at x 222, y 32.
        float w = 150 - i * 10, x = 240 + (i % 2 ? 1 : -1) * 6 * i + i * 3, y = 270 - (i + 1) * 34;
        c.Quad({x - w / 2, y}, {x + w / 2, y}, {x + w / 2, y + 32}, {x - w / 2, y + 32}, blocks[i % 5]);
        c.Line(x - w / 2, y + 1, x + w / 2, y + 1, 2, Color::white(), 0.5f);
    }
    // The top block, mid-tumble.
    c.Quad({330, 10}, {400, 30}, {385, 80}, {315, 60}, blocks[0]);
    return tex;
}

// Smooth pebbles drifting down a river between green banks.
Texture2DRef PebbleDrift() {
    auto tex = Gradient(Color::Hex(0x8FD6E8), Color::Hex(0x2B7A99));
    Canvas c{*tex};
    c.Quad({0, 0}, {90, 0}, {60, kH}, {0, kH}, Color::Hex(0x4C9A46));
    c.Quad({390, 0}, {kW, 0}, {kW, kH}, {420, kH}, Color::Hex(0x4C9A46));
    for (int i = 0; i < 12; ++i) {
        float y = 30 + 22 * i, x = 120 + 260 * Hash(i, 1);
        c.Line(x - 30, y, x + 30, y, 2, Color::white(), 0.35f);
    }
    const Color stones[] = {Color::Hex(0xD9D4CC), Color::Hex(0xA39E93), Color::Hex(0xF2EBDD)};
    for (int i = 0; i < 6; ++i) {
        // Even the largest stone spans only x 116 to 364, clear of both banks.
        float x = 140 + 200 * Hash(i, 2), y = 40 + 40 * i, r = 14 + 10 * Hash(i, 3);
        c.Disc(x, y, r, stones[i % 3]);
        c.Disc(x - r * 0.3f, y - r * 0.3f, r * 0.3f, Color::white(), 0.5f);
    }
    return tex;
}

// Paper lanterns rising into a night sky over rooftops.
Texture2DRef LanternLeap() {
    auto tex = Gradient(Color::Hex(0x0B1440), Color::Hex(0x3A2A6B));
    Canvas c{*tex};
    for (int i = 0; i < 50; ++i) c.Disc(kW * Hash(i, 4), 180 * Hash(i, 5), 1.2f, Color::white(), 0.8f);
    for (int i = 0; i < 7; ++i) {
        float x = 40 + 66 * i + 20 * Hash(i, 6), y = 50 + 140 * Hash(i, 7), r = 16 + 8 * Hash(i, 8);
        c.Disc(x, y, r * 2.2f, Color::Hex(0xFFB347), 0.18f);
        c.Quad({x - r * 0.7f, y - r}, {x + r * 0.7f, y - r}, {x + r, y + r}, {x - r, y + r}, Color::Hex(0xFF8C42));
        c.Line(x - r * 0.6f, y, x + r * 0.6f, y, 2, Color::Hex(0xFFE08A));
    }
    for (int i = 0; i < 6; ++i) {  // rooftops
        float x = i * 85.0f, top = 230 + 20 * Hash(i, 9);
        c.Quad({x, top + 20}, {x + 42, top}, {x + 84, top + 20}, {x + 84, kH}, Color::Hex(0x120A24));
        // Quad fills convex shapes only, so the five-sided house takes two calls. The repeated
        // corner makes this one a triangle: its zero-length edge tests as 0, which passes for
        // either winding.
        c.Quad({x, top + 20}, {x + 84, kH}, {x, kH}, {x, top + 20}, Color::Hex(0x120A24));
    }
    return tex;
}

std::vector<MoreGameData> Paint() {
    std::vector<MoreGameData> list;
    list.push_back({"com.quarnstudio.towertumble", nullptr, "Tower Tumble"});
    list.push_back({"com.quarnstudio.pebbledrift", nullptr, "Pebble Drift"});
    list.push_back({"com.quarnstudio.lanternleap", nullptr, "Lantern Leap"});
    // Painted side by side, as they are on the start's path.
    Texture2DRef (*const painters[])() = {TowerTumble, PebbleDrift, LanternLeap};
    // Painters pair with entries by index, so both orders must match. Each task writes only its
    // own element, and the list must not grow meanwhile.
    ParallelFor(list.size(), [&](std::size_t i) { list[i].image = painters[i](); });
    for (MoreGameData& entry : list) {
        entry.image->SetReleasePixelsOnUpload(true);  // only drawn: the GPU copy is enough
        entry.image->Apply();
        entry.image->Pack();  // shown now and then, when the carousel holds the other games
    }
    return list;
}

}  // namespace

const std::vector<MoreGameData>& Entries() {
    // Initialisation of a local static runs once, even if threads race to the first call.
    static const std::vector<MoreGameData> entries = Paint();
    return entries;
}

}  // namespace zorvik::MoreGameContent
