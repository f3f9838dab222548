#pragma once
// The flat list of live graphics of every canvas, in drawing order (canvases by
// sorting order, then the tree depth first), with canvas groups and clipping
// folded in. Drawing walks it forwards; hit testing walks it backwards.
// Rebuilding reuses its storage, so a warm rebuild does not allocate.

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
    // Lays out and collects every enabled root canvas (or only `only`).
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
};

}  // namespace zorvik
