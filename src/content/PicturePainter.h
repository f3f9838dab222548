#pragma once
// A few drawing strokes for the pictures content paints into textures at start
// (map cards, other games' cards): blended pixels, soft discs, thick lines and
// filled quads, in pixel coordinates with the origin at the top left.

#include <algorithm>
#include <cmath>

#include "platform/render/Texture2D.h"

namespace zorvik::PicturePainter {

inline float Fract(float x) { return x - std::floor(x); }
// A repeatable pseudo-random value in [0, 1) for a lattice point.
inline float Hash(int x, int y) { return Fract(std::sin(static_cast<float>(x) * 127.1f + static_cast<float>(y) * 311.7f) * 43758.547f); }

struct Canvas {
    Texture2D& tex;
    void Blend(int x, int y, Color c, float alpha) {
        if (x < 0 || y < 0 || x >= tex.width() || y >= tex.height() || alpha <= 0) return;
        tex.SetPixel(x, y, Color::Lerp(tex.GetPixel(x, y), c, std::min(alpha, 1.0f)));
    }
    // A filled disc with a soft rim.
    void Disc(float cx, float cy, float r, Color c, float alpha = 1) {
        for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
            for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
                float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                Blend(x, y, c, alpha * std::clamp(r - d + 0.5f, 0.0f, 1.0f));
            }
    }
    // A line of width `w` from (x0, y0) to (x1, y1).
    void Line(float x0, float y0, float x1, float y1, float w, Color c, float alpha = 1) {
        float len = std::max(1.0f, std::hypot(x1 - x0, y1 - y0));
        for (float t = 0; t <= len; t += 0.5f) Disc(x0 + (x1 - x0) * t / len, y0 + (y1 - y0) * t / len, w / 2, c, alpha);
    }
    // A quad with corners in order, filled by its two triangles' span test.
    void Quad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Color color, float alpha = 1) {
        float minY = std::min({a.y, b.y, c.y, d.y}), maxY = std::max({a.y, b.y, c.y, d.y});
        float minX = std::min({a.x, b.x, c.x, d.x}), maxX = std::max({a.x, b.x, c.x, d.x});
        auto side = [](Vector2 p, Vector2 q, Vector2 r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
        for (int y = static_cast<int>(minY); y <= static_cast<int>(maxY); ++y)
            for (int x = static_cast<int>(minX); x <= static_cast<int>(maxX); ++x) {
                Vector2 p{x + 0.5f, y + 0.5f};
                float s1 = side(a, b, p), s2 = side(b, c, p), s3 = side(c, d, p), s4 = side(d, a, p);
                bool in = (s1 >= 0 && s2 >= 0 && s3 >= 0 && s4 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0 && s4 <= 0);
                if (in) Blend(x, y, color, alpha);
            }
    }
};


}  // namespace zorvik::PicturePainter
