#pragma once
// GraphicRaycaster: the hit tester. It lists the objects whose graphics lie
// under a screen point, top-most first: canvases by descending sorting order,
// later siblings before earlier ones, children before parents. Graphics with
// `raycastTarget` off, under a CanvasGroup that does not block raycasts, or
// clipped away by a RectMask2D are not hit. On a canvas it answers for that
// canvas; RaycastAll answers for every canvas.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/ui/CanvasRenderList.h"

namespace zorvik {

class GraphicRaycaster : public Behaviour {
    ZV_COMPONENT(GraphicRaycaster)
public:
    // Hits on this object's canvas.
    void Raycast(Vector2 screen, std::vector<RaycastResult>& out);
    // Hits on every canvas.
    static void RaycastAll(Vector2 screen, std::vector<RaycastResult>& out);
    // Whether any hit object has one of the names.
    static bool AnyHitNamed(const std::vector<RaycastResult>& hits, std::initializer_list<std::string_view> names);

private:
    // One list serves every query: the tree may change between queries, so each rebuilds it.
    static inline CanvasRenderList list_;
};

}  // namespace zorvik
