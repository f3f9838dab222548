/*
 * Flattens the laid-out canvas trees into one list of graphics, each with the alpha, clip and
 * raycast state gathered on the way down to it. Build lays out first, then either keeps the old
 * entries or refills them through Walk, noting each canvas's range as a span. Raycast reads spans
 * and entries backwards, so it needs an earlier Build and finds the top-most graphic first.
 */
#include "platform/ui/CanvasRenderList.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace zorvik {

namespace {
// Rectangles that do not overlap give an empty one, never a negative size: x ranges 0..10 and
// 20..30 give x0 = 20 and x1 = 10, stored as 20..20.
Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}
}  // namespace

void CanvasRenderList::Build(Canvas* only) {
    const std::vector<Canvas*>& canvases = Canvas::SortedCanvases();
    // Layout must come before the count is read: it clears the canvas's hit mark, and a canvas
    // still marked would not raise the count for its next change.
    for (Canvas* canvas : canvases)
        if (!only || canvas == only) canvas->UpdateLayout();
    // Every change that can add, drop, fade or clip a graphic (and every re-sorting, enabling
    // or destroying of a canvas) is counted by Canvas::changeCount, and a new screen size
    // rescales them all: with neither, the list built last still holds, entry for entry.
    const std::uint64_t changes = Canvas::changeCount();
    if (valid_ && only == builtFor_ && changes == builtAt_ && Screen::width() == builtWidth_ &&
        Screen::height() == builtHeight_)
        return;
    valid_ = true;
    builtFor_ = only;
    builtAt_ = changes;
    builtWidth_ = Screen::width();
    builtHeight_ = Screen::height();
    entries_.clear();
    spans_.clear();
    for (Canvas* canvas : canvases) {
        if (only && canvas != only) continue;
        RectTransform::FreshLayoutScope fresh;
        GraphicContext ctx;
        ctx.scaleFactor = canvas->scaleFactor();
        std::size_t begin = entries_.size();
        Walk(canvas->transform(), ctx, true);
        spans_.push_back({canvas, begin, entries_.size()});
    }
}

void CanvasRenderList::Walk(Transform& t, GraphicContext ctx, bool blocks) {
    GameObject& go = t.gameObject();
    // An inactive object drops its whole subtree, while a disabled graphic below drops only
    // itself.
    if (!go.activeSelf()) return;
    const RectTransform* rt = RectTransform::Of(go);
    if (rt) {
        const UiParts& parts = rt->parts();
        if (const CanvasGroup* g = parts.group) {
            // A group of alpha 0.5 inside another of 0.5 gives 0.25, or 0.5 when it ignores its
            // parents. The clip is kept either way.
            if (g->ignoreParentGroups()) {
                ctx.alpha = g->alpha();
                blocks = g->blocksRaycasts();
            } else {
                ctx.alpha *= g->alpha();
                blocks = blocks && g->blocksRaycasts();
            }
        }
        if (parts.mask) {
            Rect r = rt->worldRect();
            ctx.clip = ctx.clipped ? Intersect(ctx.clip, r) : r;
            ctx.clipped = true;
        }
        for (int i = 0; i < parts.graphicCount; ++i) {
            Graphic* g = parts.graphics[i];
            if (g->enabled()) entries_.push_back({g, ctx, blocks});
        }
    }
    const auto& children = t.children();
    // The context goes by value, so a group or mask reaches its descendants but not its siblings.
    for (std::size_t i = 0; i < children.size(); ++i) Walk(*children[i], ctx, blocks);
}

void CanvasRenderList::Raycast(Vector2 screen, std::vector<RaycastResult>& out) const {
    out.clear();
    RectTransform::FreshLayoutScope fresh;  // laid out by Build
    for (std::size_t s = spans_.size(); s-- > 0;) {
        const Span& span = spans_[s];
        for (std::size_t i = span.end; i-- > span.begin;) {
            const RenderEntry& e = entries_[i];
            if (!e.blocksRaycasts || !e.graphic->raycastTarget()) continue;
            if (e.ctx.clipped && !e.ctx.clip.Contains(screen)) continue;
            const RectTransform* rt = e.graphic->rectTransform();
            if (!rt || !rt->worldRect().Contains(screen)) continue;
            if (!e.graphic->IsRaycastLocationValid(screen)) continue;
            out.push_back({&e.graphic->gameObject(), e.graphic, span.canvas});
        }
    }
}

}  // namespace zorvik
