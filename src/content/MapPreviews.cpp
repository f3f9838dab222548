#include "content/MapPreviews.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "content/PicturePainter.h"
#include "platform/core/ParallelFor.h"
#include "platform/render/TextureLibrary.h"

namespace zorvik::MapPreviews {
namespace {

using PicturePainter::Canvas;
using PicturePainter::Hash;

constexpr float kHorizon = 0.42f;  // of the height, from the top

// Screen point of a field point: x across the lane, z ahead of the viewer.
Vector2 Project(float x, float z) {
    float scale = 1.0f / (1.0f + z * 0.35f);
    float horizon = kHeight * kHorizon;
    return {kWidth * 0.5f + x * 58.0f * scale, horizon + (kHeight * 0.95f - horizon) * scale};
}

// A plane block: its top face and the side below it, fogged with distance.
void Plane(Canvas& c, const MapLook& look, float x, float z, float width, Color top) {
    float fog = std::clamp(z / 9.0f, 0.0f, 0.85f) * std::max(0.35f, look.fogDensity * 20);
    Color t = Color::Lerp(top, look.fog, fog), s = Color::Lerp(look.planeSide, look.fog, fog);
    Vector2 a = Project(x - width / 2, z + 0.5f), b = Project(x + width / 2, z + 0.5f);
    Vector2 d = Project(x - width / 2, z - 0.5f), e = Project(x + width / 2, z - 0.5f);
    float depth = (e.y - b.y) * 0.35f + 2;
    c.Quad(a, b, e, d, t);
    c.Quad(d, e, {e.x, e.y + depth}, {d.x, d.y + depth}, s);
    c.Line(d.x, d.y, e.x, e.y, 1.5f, look.accent, 0.8f);
}

void Motif(Canvas& c, const MapLook& look, MapType type) {
    const Color a = look.accent;
    const float w = kWidth, h = kHeight * kHorizon;
    switch (type) {
        case MapType::Glass:  // sparkles
            for (int i = 0; i < 5; ++i) {
                float x = w * (0.12f + 0.19f * i), y = h * (0.3f + 0.35f * Hash(i, 1)), r = 9 + 7 * Hash(i, 2);
                c.Line(x - r, y, x + r, y, 3, a);
                c.Line(x, y - r * 1.4f, x, y + r * 1.4f, 3, a);
            }
            break;
        case MapType::GlassWet:  // slanting rain over the whole picture
            for (int i = 0; i < 60; ++i) {
                float x = w * Hash(i, 3) * 1.1f, y = kHeight * Hash(i, 4);
                c.Line(x, y, x - 7, y + 18, 2, Color::Lerp(a, Color::white(), 0.5f), 0.75f);
            }
            break;
        case MapType::GlassWind:  // streaming gusts with curled ends
            for (int i = 0; i < 4; ++i) {
                float y = h * (0.22f + 0.2f * i), x0 = w * (0.05f + 0.1f * Hash(i, 5)), x1 = x0 + w * 0.55f;
                c.Line(x0, y, x1, y, 4, a, 0.9f);
                for (float t = 0; t < 4.7f; t += 0.1f)
                    c.Disc(x1 + 14 * std::sin(t), y - 14 + 14 * std::cos(t), 2, a, 0.9f);
            }
            break;
        case MapType::Volcano: {  // a cone on the horizon, its crater glowing, lava down its side
            c.Quad({w * 0.44f, h + 2}, {w * 0.62f, h * 0.38f}, {w * 0.74f, h * 0.38f}, {w * 0.94f, h + 2},
                   Color::Hex(0x2A120D));
            for (int i = 0; i < 5; ++i) c.Disc(w * (0.64f + 0.02f * i), h * 0.39f, 6, a);
            for (int i = 0; i < 4; ++i)  // smoke
                c.Disc(w * (0.66f + 0.04f * Hash(i, 6)), h * (0.28f - 0.08f * i), 9.0f + 4 * i, Color::Hex(0x5A4A48), 0.6f);
            for (int i = 0; i < 10; ++i) c.Disc(w * (0.6f + 0.16f * Hash(i, 7)), h * (0.1f + 0.25f * Hash(i, 8)), 2.5f, a);
            c.Line(w * 0.65f, h * 0.4f, w * 0.6f, h * 0.7f, 5, a, 0.9f);
            c.Line(w * 0.6f, h * 0.7f, w * 0.56f, h * 0.98f, 6, a, 0.9f);
            break;
        }
        case MapType::Desert:  // a sun and dunes on the horizon
            c.Disc(w * 0.78f, h * 0.35f, 30, Color::Hex(0xFFE08A));
            for (int x = 0; x < kWidth; ++x) {
                float top = h - 18 - 14 * std::sin(x * 0.018f) - 8 * std::sin(x * 0.05f + 1);
                for (int y = static_cast<int>(top); y < static_cast<int>(h) + 2; ++y) c.Blend(x, y, look.startPlatform.top, 1);
            }
            c.Line(w * 0.14f, h - 4, w * 0.14f, h - 44, 8, a);  // a cactus
            c.Line(w * 0.14f, h - 26, w * 0.1f, h - 36, 6, a);
            break;
        case MapType::Snow:  // falling flakes
            for (int i = 0; i < 40; ++i)
                c.Disc(w * Hash(i, 8), kHeight * Hash(i, 9), 2.0f + 3.0f * Hash(i, 10), Color::white(), 0.9f);
            for (int i = 0; i < 3; ++i) {  // and three six-armed flakes
                float x = w * (0.18f + 0.32f * i), y = h * 0.45f, r = 16;
                for (int k = 0; k < 3; ++k) {
                    float ang = 3.14159f * k / 3;
                    c.Line(x - r * std::cos(ang), y - r * std::sin(ang), x + r * std::cos(ang), y + r * std::sin(ang), 3, a);
                }
            }
            break;
        case MapType::Stone:  // boulders along the horizon
            for (int i = 0; i < 7; ++i) {
                float x = w * (0.05f + 0.15f * i), r = 16 + 16 * Hash(i, 11);
                c.Disc(x, h - r * 0.4f, r, Color::Lerp(look.startPlatform.top, look.startPlatform.side, Hash(i, 12)));
                c.Disc(x - r * 0.3f, h - r * 0.7f, r * 0.25f, Color::white(), 0.25f);
            }
            break;
        case MapType::Wood:  // a line of pines
            for (int i = 0; i < 9; ++i) {
                float x = w * (0.04f + 0.12f * i), tall = 40 + 30 * Hash(i, 13);
                c.Quad({x - tall * 0.3f, h}, {x, h - tall}, {x, h - tall}, {x + tall * 0.3f, h}, Color::Hex(0x1F3A1A));
                c.Line(x, h, x, h - 8, 4, look.startPlatform.side);
            }
            c.Disc(w * 0.85f, h * 0.3f, 10, a);  // a blossom of the accent colour
            break;
        case MapType::Developer:  // code brackets on a grid
            for (int x = 0; x < kWidth; x += 24)
                for (int y = 0; y < static_cast<int>(h); ++y) c.Blend(x, y, look.planeMedium, 0.25f);
            c.Line(w * 0.36f, h * 0.25f, w * 0.3f, h * 0.5f, 6, a);
            c.Line(w * 0.3f, h * 0.5f, w * 0.36f, h * 0.75f, 6, a);
            c.Line(w * 0.64f, h * 0.25f, w * 0.7f, h * 0.5f, 6, a);
            c.Line(w * 0.7f, h * 0.5f, w * 0.64f, h * 0.75f, 6, a);
            c.Line(w * 0.54f, h * 0.2f, w * 0.46f, h * 0.8f, 6, look.planeSmall);
            break;
        case MapType::Max: break;
    }
}

}  // namespace

Texture2DRef Paint(const MapLook& look) {
    auto tex = std::make_shared<Texture2D>(kWidth, kHeight);
    Canvas c{*tex};
    const float horizon = kHeight * kHorizon;
    for (int y = 0; y < kHeight; ++y) {
        // The sky down to the horizon, then the haze the rows sink into.
        Color row = y < horizon ? Color::Lerp(look.skyTop, look.skyBottom, y / horizon)
                                : Color::Lerp(look.fog, Color::Lerp(look.fog, look.skyTop, 0.35f), (y - horizon) / (kHeight - horizon));
        for (int x = 0; x < kWidth; ++x) tex->SetPixel(x, y, row);
    }
    Motif(c, look, look.type);
    // Rows from the far end forward, so nearer planes cover farther ones; each row
    // slides the other way, so its planes stand at other places.
    const Color tops[3] = {look.planeSmall, look.planeMedium, look.planeLarge};
    const float widths[3] = {2, 3, 4};
    for (int row = 8; row >= 1; --row) {
        float z = row * 1.25f - 0.45f;
        float x = -9.0f + 3.0f * Hash(row, 20) + (row % 2 ? 0 : 1.5f);
        for (int k = 0; x < 9.0f; ++k) {
            int kind = static_cast<int>(Hash(row, k + 30) * 3) % 3;
            Plane(c, look, x + widths[kind] / 2, z, widths[kind] * 0.9f, tops[kind]);
            x += widths[kind] + 1.2f + 1.6f * Hash(row, k + 40);
        }
    }
    // The start platform, front and centre.
    Vector2 a = Project(-1.2f, -0.05f), b = Project(1.2f, -0.05f), d = Project(-1.2f, -0.75f), e = Project(1.2f, -0.75f);
    c.Quad(a, b, e, d, look.startPlatform.top);
    c.Quad(d, e, {e.x, e.y + 14}, {d.x, d.y + 14}, look.startPlatform.side);
    tex->SetReleasePixelsOnUpload(true);  // only drawn: the GPU copy is enough
    tex->Apply();
    tex->Pack();  // most launches show a few of the cards
    return tex;
}

void Register(const std::vector<MapInfo>& catalogue, const std::vector<MapLook>& looks) {
    std::vector<std::pair<const MapInfo*, const MapLook*>> wanted;
    for (const MapInfo& map : catalogue) {
        if (map.previewUIImage.empty() || TextureLibrary::Has(map.previewUIImage)) continue;
        auto same = [&map](const auto& w) { return w.first->previewUIImage == map.previewUIImage; };
        if (std::any_of(wanted.begin(), wanted.end(), same)) continue;
        if (const MapLook* look = MapLookCatalogue::Find(looks, map.type)) wanted.emplace_back(&map, look);
    }
    // Painted side by side: one after the other they were a good part of a cold start.
    std::vector<Texture2DRef> pictures(wanted.size());
    ParallelFor(wanted.size(), [&](std::size_t i) { pictures[i] = Paint(*wanted[i].second); });
    for (std::size_t i = 0; i < wanted.size(); ++i) TextureLibrary::Add(wanted[i].first->previewUIImage, pictures[i]);
}

}  // namespace zorvik::MapPreviews
