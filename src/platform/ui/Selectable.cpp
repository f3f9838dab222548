/*
 * Picks a visual state for a control from its interactability, the pointer and a held press, and
 * tints its target graphic to match. Pointer events and enabling refresh one control at once;
 * RefreshAll does so for the enabled ones in the shared list, which picks up changes that send the
 * control no event.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"

namespace zorvik {

Selectable::Selectable(const Selectable& other)
    : Behaviour(other),
      IPointerDownHandler(other),
      IPointerUpHandler(other),
      ISelectHandler(other),
      IDeselectHandler(other),
      interactable_(other.interactable_),
      targetGraphic_(other.targetGraphic_),
      colors_(other.colors_) {
    targetGraphic_.NoteCopiedFrom(other.gameObject());
}

void Selectable::Awake() { targetGraphic_.Rebind(gameObject()); }

Selectable::~Selectable() { live_.erase(std::remove(live_.begin(), live_.end(), this), live_.end()); }

bool Selectable::IsInteractable() const { return interactable_ && EffectiveGroupState(gameObject()).interactable; }

Graphic* Selectable::targetGraphic() const {
    if (Graphic* g = targetGraphic_.Get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::RefreshState() {
    State s = State::Normal;
    const EventSystem* es = EventSystem::current();
    if (!IsInteractable()) s = State::Disabled;
    else if (pointerDown_ && es && es->IsHovering(gameObject())) s = State::Pressed;
    else if (es && es->IsHovering(gameObject())) s = State::Highlighted;
    state_ = s;
    Graphic* g = targetGraphic();
    if (!g) return;
    Color c;
    switch (s) {
        case State::Normal: c = colors_.normalColor; break;
        case State::Highlighted: c = colors_.highlightedColor; break;
        case State::Pressed: c = colors_.pressedColor; break;
        case State::Selected: c = colors_.selectedColor; break;
        case State::Disabled: c = colors_.disabledColor; break;
    }
    g->SetTintColor(c * colors_.colorMultiplier);
}

void Selectable::RefreshAll() {
    // Indexing and rereading the size keep the loop valid if the list grows during a refresh.
    for (std::size_t i = 0; i < live_.size(); ++i) live_[i]->RefreshState();
}

void Selectable::OnPointerDown(PointerEventData&) {
    pointerDown_ = true;
    RefreshState();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    RefreshState();
}

void Selectable::OnEnable() {
    live_.push_back(this);
    RefreshState();
}

void Selectable::OnDisable() {
    live_.erase(std::remove(live_.begin(), live_.end(), this), live_.end());
    // Forgets a held press, so a control disabled in mid-press does not come back pressed.
    pointerDown_ = false;
}

}  // namespace zorvik
