/*
 * Scrolls a row of items by one number, offset_, the distance from item 0 in content units. Drag
 * events move offset_ directly and the release picks targetIndex_; LateUpdate then glides offset_
 * to that item and Settle reports it once. Apply turns offset_ into positions and scales, so it
 * must follow each change of offset_. Indices count active children only, so hiding an item shifts
 * those after it.
 */
#include "platform/ui/SnapScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"

namespace zorvik {

// Settings and listeners are copied, but scroll and drag state is left at its defaults, so a copy
// lays itself out from item 0 on its first LateUpdate.
SnapScrollView::SnapScrollView(const SnapScrollView& other)
    : Behaviour(other),
      IInitializePotentialDragHandler(other),
      IBeginDragHandler(other),
      IDragHandler(other),
      IEndDragHandler(other),
      IPointerClickHandler(other),
      content_(other.content_),
      spacing_(other.spacing_),
      sideScale_(other.sideScale_),
      snapTime_(other.snapTime_),
      flickSpeed_(other.flickSpeed_),
      onItemCentered_(other.onItemCentered_),
      onItemTapped_(other.onItemTapped_) {
    content_.NoteCopiedFrom(other.gameObject());
}

void SnapScrollView::Awake() { content_.Rebind(gameObject()); }

int SnapScrollView::itemCount() const {
    const RectTransform* c = content_.Get();
    if (!c) return 0;
    int n = 0;
    for (const Transform* t : c->transform().children()) n += t->gameObject().activeSelf() ? 1 : 0;
    return n;
}

GameObject* SnapScrollView::ItemAt(int index) const {
    const RectTransform* c = content_.Get();
    if (!c || index < 0) return nullptr;
    int n = 0;
    for (Transform* t : c->transform().children()) {
        if (!t->gameObject().activeSelf()) continue;
        if (n++ == index) return &t->gameObject();
    }
    return nullptr;
}

// The result is above zero on each path, which Apply and OnEndDrag rely on when they divide by it.
float SnapScrollView::Step() const {
    if (spacing_ > 0) return spacing_;
    if (GameObject* first = ItemAt(0))
        if (const RectTransform* rt = first->GetComponent<RectTransform>()) {
            float w = rt->rect().width;
            if (w > 0) return w;
        }
    return 100;
}

float SnapScrollView::UnitsPerPixel() const {
    const RectTransform* c = content_.Get();
    if (!c) return 1;
    Vector2 ws = c->worldScale();
    // Converts pointer pixels to content units: at a world scale of 2, one pixel is 0.5 units.
    return ws.x != 0 ? 1.0f / std::abs(ws.x) : 1.0f;
}

void SnapScrollView::StartSnapping() {
    started_ = true;
    int n = itemCount();
    targetIndex_ = n > 0 ? std::clamp(targetIndex_, 0, n - 1) : 0;
    offset_ = static_cast<float>(targetIndex_) * Step();
    glideVelocity_ = 0;
    // Forgetting the last report makes Settle announce the current item even if it was announced
    // before.
    reportedIndex_ = -1;
    Settle();
}

void SnapScrollView::ScrollToIndex(int index, bool animate) {
    int n = itemCount();
    if (n == 0) return;
    targetIndex_ = std::clamp(index, 0, n - 1);
    started_ = true;
    if (!animate) {
        offset_ = static_cast<float>(targetIndex_) * Step();
        glideVelocity_ = 0;
        Settle();
        return;
    }
    // Only the target changes here; LateUpdate does the gliding, and the item is reported on
    // arrival.
    settled_ = false;
}

void SnapScrollView::Settle() {
    settled_ = true;
    Apply();
    if (targetIndex_ != reportedIndex_ && itemCount() > 0) {
        // Recorded before the call, so a listener that scrolls again from inside it does not get
        // the same index twice.
        reportedIndex_ = targetIndex_;
        onItemCentered_.Invoke(targetIndex_, ItemAt(targetIndex_));
    }
}

void SnapScrollView::Apply() {
    RectTransform* c = content_.Get();
    if (!c) return;
    float step = Step();
    // The content moves against the offset: scrolling 200 units on puts it at x = -200.
    c->SetAnchoredPosition({-offset_, c->anchoredPosition().y});
    int i = 0;
    for (Transform* t : c->transform().children()) {
        if (!t->gameObject().activeSelf()) continue;
        RectTransform* rt = t->gameObject().GetComponent<RectTransform>();
        float x = static_cast<float>(i) * step;
        if (rt) {
            rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            rt->SetAnchoredPosition({x, rt->anchoredPosition().y});
        }
        if (sideScale_ != 1) {
            // Closeness falls from 1 at the centre to 0 one step away. With step 200, offset 100
            // and sideScale 0.8, item 0 gets 0.5 and so a scale of 0.9.
            float near = 1 - std::min(1.0f, std::abs(x - offset_) / step);
            float s = Mathf::Lerp(sideScale_, 1, near);
            if (!(t->localScale() == Vector3{s, s, 1})) t->SetLocalScale({s, s, 1});
        }
        ++i;
    }
}

void SnapScrollView::OnInitializePotentialDrag(PointerEventData&) { glideVelocity_ = 0; }

void SnapScrollView::OnBeginDrag(PointerEventData&) {
    dragging_ = true;
    settled_ = false;
    dragStartOffset_ = offset_;
    dragVelocity_ = 0;
    dragDelta_ = 0;
}

void SnapScrollView::OnDrag(PointerEventData& e) {
    float d = -e.delta.x * UnitsPerPixel();
    float maxOffset = static_cast<float>(std::max(0, itemCount() - 1)) * Step();
    // The row can be pulled half a step past either end: three items 200 apart allow -100 to 500.
    offset_ = std::clamp(offset_ + d, -Step() * 0.5f, maxOffset + Step() * 0.5f);
    // Several drag events may come in one frame, so their movement is summed for LateUpdate to
    // turn into a speed.
    dragDelta_ += d;
    Apply();
}

void SnapScrollView::OnEndDrag(PointerEventData&) {
    dragging_ = false;
    int n = itemCount();
    if (n == 0) return;
    float step = Step();
    // Rounds to the closest item: offset 290 with step 200 is 1.45, so item 1.
    int nearest = std::clamp(static_cast<int>(std::lround(offset_ / step)), 0, n - 1);
    int start = std::clamp(static_cast<int>(std::lround(dragStartOffset_ / step)), 0, n - 1);
    // A flick moves on even when the drag was short.
    if (nearest == start && std::abs(dragVelocity_) >= flickSpeed_)
        nearest = std::clamp(start + (dragVelocity_ > 0 ? 1 : -1), 0, n - 1);
    targetIndex_ = nearest;
    settled_ = false;
}

void SnapScrollView::OnPointerClick(PointerEventData& e) {
    if (e.dragging) return;  // the press became a swipe
    const RectTransform* c = content_.Get();
    if (!c) return;
    int i = 0;
    for (Transform* t : c->transform().children()) {
        if (!t->gameObject().activeSelf()) continue;
        if (const RectTransform* rt = t->gameObject().GetComponent<RectTransform>())
            if (rt->ContainsScreenPoint(e.position)) {
                onItemTapped_.Invoke(i, &t->gameObject());
                return;
            }
        ++i;
    }
}

void SnapScrollView::LateUpdate() {
    if (!started_) StartSnapping();
    float dt = Time::unscaledDeltaTime();
    if (dragging_) {
        // Blends towards this frame's speed, by 0.2 at dt = 0.02. Frames without movement pull it
        // towards zero, so holding still before the release stops it counting as a flick.
        if (dt > 0) dragVelocity_ = Mathf::Lerp(dragVelocity_, dragDelta_ / dt, std::min(1.0f, dt * 10));
        dragDelta_ = 0;
        return;
    }
    if (settled_) return;
    float target = static_cast<float>(targetIndex_) * Step();
    offset_ = Mathf::SmoothDamp(offset_, target, glideVelocity_, snapTime_, dt);
    // The glide is cut off within half a unit of the target, so that the view lands exactly and
    // Settle can report.
    if (std::abs(offset_ - target) < 0.5f) {
        offset_ = target;
        glideVelocity_ = 0;
        Settle();
    } else {
        Apply();
    }
}

}  // namespace zorvik
