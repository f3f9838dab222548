/*
 * Passes a group's change up as a subtree change for the canvas.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"

namespace zorvik {

void CanvasGroup::NotifyCanvas() { transform().NotifySubtreeChanged(); }

}  // namespace zorvik
