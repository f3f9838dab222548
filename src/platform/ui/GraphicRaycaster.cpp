/*
 * Answers which graphics lie under a screen point by rebuilding the shared list from the current
 * tree and then querying it, either for one root canvas or for all of them.
 */
#include "platform/ui/GraphicRaycaster.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace zorvik {

void GraphicRaycaster::Raycast(Vector2 screen, std::vector<RaycastResult>& out) {
    // Cleared first, so a missing or inactive canvas yields no hits.
    out.clear();
    Canvas* canvas = Canvas::RootCanvasOf(gameObject());
    if (!canvas || !canvas->isActiveAndEnabled()) return;
    list_.Build(canvas);
    list_.Raycast(screen, out);
}

void GraphicRaycaster::RaycastAll(Vector2 screen, std::vector<RaycastResult>& out) {
    list_.Build();
    list_.Raycast(screen, out);
}

bool GraphicRaycaster::AnyHitNamed(const std::vector<RaycastResult>& hits,
                                   std::initializer_list<std::string_view> names) {
    for (const RaycastResult& r : hits)
        for (std::string_view n : names)
            if (r.gameObject->name() == n) return true;
    return false;
}

}  // namespace zorvik
