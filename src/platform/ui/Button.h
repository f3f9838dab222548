#pragma once
// Button: runs its onClick listeners when clicked while interactable.

#include "platform/ui/Selectable.h"
#include "platform/ui/UICallbacks.h"

namespace zorvik {

class Button final : public Selectable, public IPointerClickHandler {
    ZV_COMPONENT(Button)
public:
    UICallbacks<>& onClick() { return onClick_; }
    // A click from code (as a bot or a key binding would press it); ignored when not interactable.
    void Press();

    void OnPointerClick(PointerEventData& e) override;

private:
    UICallbacks<> onClick_;
};

}  // namespace zorvik
