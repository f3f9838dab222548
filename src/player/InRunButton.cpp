/*
 * Answers whether the pointer is over a marked button by collecting the UI hits there and
 * searching them for this component.
 */
#include "player/InRunButton.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/GraphicRaycaster.h"

namespace zorvik {

bool InRunButton::UnderPointer(std::vector<RaycastResult>& scratch) {
    Vector3 p = Input::mousePosition();
    GraphicRaycaster::RaycastAll({p.x, p.y}, scratch);
    return AnyMarked(scratch);
}

bool InRunButton::AnyMarked(const std::vector<RaycastResult>& hits) {
    // The marker must sit on the hit object itself.
    for (const RaycastResult& hit : hits)
        if (hit.gameObject && hit.gameObject->GetComponent<InRunButton>()) return true;
    return false;
}

}  // namespace zorvik
