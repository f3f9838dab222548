#include "platform/ui/UIOccluders.h"

#include <algorithm>

namespace zorvik {

namespace {

// Smaller ones save the cameras less than telling them costs.
constexpr float kMinScreenShare = 1.0f / 40.0f;

float Area(const Rect& r) { return r.width * r.height; }

}  // namespace

void FindOpaqueRects(const UIMesh& mesh, int sw, int sh, std::vector<Rect>& out) {
    out.clear();
    const float w = static_cast<float>(sw), h = static_cast<float>(sh);
    const float minArea = w * h * kMinScreenShare;
    for (const UIQuad& q : mesh.quads()) {
        if (q.texture || q.color.a < 1.0f) continue;
        if (q.mode != QuadMode::Solid && q.mode != QuadMode::Rounded) continue;
        float x0 = std::min(q.rect.xMin(), q.rect.xMax()), x1 = std::max(q.rect.xMin(), q.rect.xMax());
        float y0 = std::min(q.rect.yMin(), q.rect.yMax()), y1 = std::max(q.rect.yMin(), q.rect.yMax());
        if (q.mode == QuadMode::Rounded) {
            // The band between the corners, full height.
            const float r = std::min(q.radius, std::min(x1 - x0, y1 - y0) * 0.5f);
            x0 += r;
            x1 -= r;
        }
        if (q.clipped) {
            x0 = std::max(x0, q.clip.xMin());
            x1 = std::min(x1, q.clip.xMax());
            y0 = std::max(y0, q.clip.yMin());
            y1 = std::min(y1, q.clip.yMax());
        }
        // A pixel off, except at the screen's own edges, which leave no pixel part covered.
        x0 = x0 <= 0 ? 0 : x0 + 1;
        y0 = y0 <= 0 ? 0 : y0 + 1;
        x1 = x1 >= w ? w : x1 - 1;
        y1 = y1 >= h ? h : y1 - 1;
        if (x1 <= x0 || y1 <= y0) continue;
        const Rect r = Rect::MinMaxRect(x0, y0, x1, y1);
        if (Area(r) < minArea) continue;
        if (static_cast<int>(out.size()) < kMaxUiOccluders) {
            out.push_back(r);
            continue;
        }
        // Full: the new one takes the place of the smallest, when it is larger.
        auto smallest = std::min_element(out.begin(), out.end(), [](const Rect& a, const Rect& b) { return Area(a) < Area(b); });
        if (Area(*smallest) < Area(r)) *smallest = r;
    }
}

}  // namespace zorvik
