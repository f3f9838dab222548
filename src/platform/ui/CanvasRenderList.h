#pragma once
// The flat list of live graphics of every canvas, in drawing order (canvases by
// sorting order, then the tree depth first), with canvas groups and clipping
// folded in. Drawing walks it forwards; hit testing walks it backwards.
// Rebuilding reuses its storage, so a warm rebuild does not allocate.
// The list holds raw pointers to graphics: it is only read right after a Build, which
// rebuilds it whenever one may have gone.

#include <cstdint>
#include <vector>

#include "platform/math/Geometry.h"
#include "platform/ui/UIMesh.h"

namespace zorvik {

class Canvas;
class GameObject;
class Graphic;
class Transform;

struct RenderEntry {
    Graphic* graphic = nullptr;
    GraphicContext ctx;
    bool blocksRaycasts = true;
};

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
};

class CanvasRenderList {
public:
    // Lays out and collects every enabled root canvas (or only `only`); the walk is skipped
    // while nothing a list depends on changed since the last one.
    void Build(Canvas* only = nullptr);
    const std::vector<RenderEntry>& entries() const { return entries_; }
    // Objects whose graphics are under `screen`, top-most first.
    void Raycast(Vector2 screen, std::vector<RaycastResult>& out) const;

private:
    struct Span {
        Canvas* canvas;
        std::size_t begin, end;
    };
    void Walk(Transform& t, GraphicContext ctx, bool blocks);

    std::vector<RenderEntry> entries_;
    std::vector<Span> spans_;
    // What the list was built for, to know when it still holds.
    bool valid_ = false;
    Canvas* builtFor_ = nullptr;
    std::uint64_t builtAt_ = 0;  // Canvas::changeCount()
    int builtWidth_ = 0, builtHeight_ = 0;
};

}  // namespace zorvik
