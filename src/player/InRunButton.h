#pragma once
// InRunButton: marks a button that a run shows over the field (the pad's jump-up,
// magnet and shield buttons, the pause panel's buttons). A tap that begins on one
// is that button's, not a jump; the player asks UnderPointer before it jumps.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/ui/CanvasRenderList.h"

namespace zorvik {

class InRunButton : public Behaviour {
    ZV_COMPONENT(InRunButton)
public:
    // Whether the pointer's current position is over a marked button; `scratch`
    // is the caller's hit list, reused so the query allocates nothing once grown.
    static bool UnderPointer(std::vector<RaycastResult>& scratch);
    // Whether any of `hits` is a marked button.
    static bool AnyMarked(const std::vector<RaycastResult>& hits);
};

}  // namespace zorvik
