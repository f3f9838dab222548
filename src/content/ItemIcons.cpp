#include "content/ItemIcons.h"

#include <cmath>
#include <memory>
#include <string_view>

#include "platform/render/TextureLibrary.h"

namespace zorvik::ItemIcons {
namespace {

constexpr int kSize = 96;

// Fills every pixel whose centre `paint` gives a colour (alpha 0 leaves it clear). The
// icon called `name` is drawn once per process: every later build shows the same picture.
template <class Paint>
Sprite Draw(std::string_view name, Paint paint) {
    return Sprite::Whole(TextureLibrary::GetOrPaint(name, [&] {
        auto tex = std::make_shared<Texture2D>(kSize, kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // u across from -1 to 1, v down from 0 (top) to 1 (bottom).
                float u = (x + 0.5f) / kSize * 2 - 1;
                float v = (y + 0.5f) / kSize;
                tex->SetPixel(x, y, paint(u, v));
            }
        tex->Apply();
        return tex;
    }));
}

const Color kClear{0, 0, 0, 0};

}  // namespace

Sprite Shield() {
    const Color body = Color::Hex(0x3FA7F5), rim = Color::Hex(0xE8F4FF);
    // Straight sides down to the middle, then a curve to the point.
    auto halfWidth = [](float v) {
        if (v < 0.08f || v > 0.95f) return -1.0f;
        if (v < 0.5f) return 0.8f;
        float t = (v - 0.5f) / 0.45f;
        return 0.8f * std::sqrt(1 - t * t);
    };
    return Draw("ItemIcons/Shield", [&](float u, float v) {
        float w = halfWidth(v);
        if (w < 0 || std::fabs(u) > w) return kClear;
        float inner = halfWidth(v - 0.06f) - 0.12f;  // the rim follows the outline
        bool onRim = v < 0.14f || std::fabs(u) > inner || halfWidth(v + 0.06f) < 0;
        bool onCross = (std::fabs(u) < 0.08f && v > 0.2f && v < 0.78f) || (std::fabs(v - 0.4f) < 0.045f && std::fabs(u) < 0.45f);
        return onRim || onCross ? rim : body;
    });
}

Sprite Magnet() {
    const Color body = Color::Hex(0xE23B3B), tip = Color::Hex(0xC9CED6);
    // A U: a ring round the lower centre, and two straight arms up from it.
    return Draw("ItemIcons/Magnet", [&](float u, float v) {
        const float cy = 0.52f, outer = 0.82f, inner = 0.36f;
        float y = (v - cy) * 2;  // the same scale as u
        bool arm = v >= 0.08f && v <= cy && std::fabs(u) >= inner && std::fabs(u) <= outer;
        float r = std::sqrt(u * u + y * y);
        bool ring = v > cy && r >= inner && r <= outer;
        if (!arm && !ring) return kClear;
        return arm && v < 0.26f ? tip : body;
    });
}

}  // namespace zorvik::ItemIcons
