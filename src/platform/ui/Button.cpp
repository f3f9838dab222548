/*
 * Pointer clicks and presses from code pass the same active and interactable check.
 */
#include "platform/ui/Button.h"

namespace zorvik {

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick_.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

}  // namespace zorvik
