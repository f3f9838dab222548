/*
 * Places a handle by its anchors from a value and a size, and turns drags back into values. Value
 * changes pass through Set, which clamps, moves the handle and then notifies if asked; an
 * unchanged value does neither.
 */
#include "platform/ui/Scrollbar.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"

namespace zorvik {

Scrollbar::Scrollbar(const Scrollbar& other)
    : Selectable(other),
      IBeginDragHandler(other),
      IDragHandler(other),
      value_(other.value_),
      size_(other.size_),
      direction_(other.direction_),
      handle_(other.handle_),
      onValueChanged_(other.onValueChanged_) {
    handle_.NoteCopiedFrom(other.gameObject());
}

void Scrollbar::Awake() {
    Selectable::Awake();
    handle_.Rebind(gameObject());
}

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

void Scrollbar::SetSize(float s) {
    size_ = std::clamp(s, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::Set(float v, bool notify) {
    v = std::clamp(v, 0.0f, 1.0f);
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged_.Invoke(value_);
}

void Scrollbar::UpdateVisuals() {
    RectTransform* h = handle_.Get();
    if (!h) return;
    // The handle's start covers only the free part of the track: value 0.5 and size 0.2 span 0.4
    // to 0.6, and value 1 ends exactly at 1.
    float start = value_ * (1 - size_);
    if (direction_ == Direction::BottomToTop) h->SetAnchors({0, start}, {1, start + size_});
    else h->SetAnchors({start, 0}, {start + size_, 1});
    h->SetSizeDelta({0, 0});
    h->SetAnchoredPosition({0, 0});
}

void Scrollbar::OnBeginDrag(PointerEventData&) {}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (!IsInteractable()) return;
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->worldRect();
    // Pixels the handle can travel: a 200 pixel bar with size 0.2 leaves 160, so dragging 16 adds
    // 0.1. A full-size handle leaves none, and the check below avoids dividing by zero.
    float track = (direction_ == Direction::BottomToTop ? r.height : r.width) * (1 - size_);
    if (track <= 0) return;
    float d = direction_ == Direction::BottomToTop ? e.delta.y : e.delta.x;
    Set(value_ + d / track, true);
}

}  // namespace zorvik
