/*
 * Scrolls a content rectangle under a viewport in response to drags, inertia, a linked scrollbar
 * and calls from code. Moves go through MoveContent, which shifts the anchored position, measures
 * how far the content has left the edges, and shifts it back. Drags gather pixels that LateUpdate
 * turns into a velocity, which it spends once the drag ends. SyncScrollbar records the value it
 * gave the bar, so LateUpdate can tell a change made elsewhere from its own.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"

namespace zorvik {

// Velocity, drag state and the synced bar value are left at their defaults, so a copy starts at
// rest even when its source is moving.
ScrollRect::ScrollRect(const ScrollRect& other)
    : Behaviour(other),
      IInitializePotentialDragHandler(other),
      IBeginDragHandler(other),
      IDragHandler(other),
      IEndDragHandler(other),
      content_(other.content_),
      viewport_(other.viewport_),
      vScrollbar_(other.vScrollbar_),
      horizontal_(other.horizontal_),
      vertical_(other.vertical_),
      movement_(other.movement_),
      inertia_(other.inertia_),
      deceleration_(other.deceleration_),
      onValueChanged_(other.onValueChanged_) {
    content_.NoteCopiedFrom(other.gameObject());
    viewport_.NoteCopiedFrom(other.gameObject());
    vScrollbar_.NoteCopiedFrom(other.gameObject());
}

// Erasing again after OnDisable does nothing, while an entry left behind would dangle in All().
ScrollRect::~ScrollRect() { live_.erase(std::remove(live_.begin(), live_.end(), this), live_.end()); }

void ScrollRect::OnEnable() { live_.push_back(this); }

void ScrollRect::OnDisable() { live_.erase(std::remove(live_.begin(), live_.end(), this), live_.end()); }

void ScrollRect::Awake() {
    content_.Rebind(gameObject());
    viewport_.Rebind(gameObject());
    vScrollbar_.Rebind(gameObject());
}

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.Get()) return v;
    return GetComponent<RectTransform>();
}

// Syncing at once records the new bar's value; otherwise LateUpdate could compare it with the
// value noted for the old bar and scroll the content.
void ScrollRect::SetVerticalScrollbar(Scrollbar* s) {
    vScrollbar_ = s;
    SyncScrollbar();
}

// The anchored position is in the parent's units, so the content's own scale is divided out of its
// world scale: 3 over a local 1.5 gives 2, and a 10 pixel drag moves it 5 units. A local scale of
// 0 falls back to 1.
Vector2 ScrollRect::PixelsPerUnit() const {
    const RectTransform* c = content_.Get();
    if (!c) return {1, 1};
    Vector2 ws = c->worldScale();
    Vector3 ls = c->transform().localScale();
    return {ls.x != 0 ? ws.x / ls.x : 1, ls.y != 0 ? ws.y / ls.y : 1};
}

Vector2 ScrollRect::ClampOffset() const {
    const RectTransform* c = content_.Get();
    const RectTransform* v = viewport();
    if (!c || !v || movement_ != MovementType::Clamped) return {0, 0};
    Rect C = c->worldRect(), V = v->worldRect();
    Vector2 off;
    if (C.width <= V.width) off.x = V.xMin() - C.xMin();  // short content sits at the start
    else if (C.xMin() > V.xMin()) off.x = V.xMin() - C.xMin();
    else if (C.xMax() < V.xMax()) off.x = V.xMax() - C.xMax();
    // Screen y grows upwards, so short content is aligned at the top, where x aligns it at the
    // left.
    if (C.height <= V.height) off.y = V.yMax() - C.yMax();
    else if (C.yMin() > V.yMin()) off.y = V.yMin() - C.yMin();
    else if (C.yMax() < V.yMax()) off.y = V.yMax() - C.yMax();
    return off;
}

// The result is the correction applied, so its sign opposes the move: asking for 30 pixels with 10
// left returns -20. A zero move still clamps, which LateUpdate relies on when idle.
Vector2 ScrollRect::MoveContent(Vector2 px) {
    RectTransform* c = content_.Get();
    if (!c) return {0, 0};
    Vector2 ppu = PixelsPerUnit();
    if (px.x != 0 || px.y != 0)
        c->SetAnchoredPosition(c->anchoredPosition() + Vector2{px.x / ppu.x, px.y / ppu.y});
    Vector2 back = ClampOffset();
    // Differences under a thousandth of a pixel are rounding noise and would otherwise rewrite the
    // position of resting content.
    if (std::abs(back.x) > 1e-3f || std::abs(back.y) > 1e-3f)
        c->SetAnchoredPosition(c->anchoredPosition() + Vector2{back.x / ppu.x, back.y / ppu.y});
    return back;
}

float ScrollRect::verticalNormalizedPosition() const {
    const RectTransform* c = content_.Get();
    const RectTransform* v = viewport();
    if (!c || !v) return 0;
    Rect C = c->worldRect(), V = v->worldRect();
    if (V.height >= C.height) return V.yMin() > C.yMin() ? 1.0f : 0.0f;
    // With heights 700 and 400 there are 300 pixels to scroll; content whose bottom lies 150 below
    // the viewport's is at 0.5.
    return (V.yMin() - C.yMin()) / (C.height - V.height);
}

void ScrollRect::SetVerticalNormalizedPosition(float n) {
    const RectTransform* c = content_.Get();
    const RectTransform* v = viewport();
    if (!c || !v) return;
    Rect C = c->worldRect(), V = v->worldRect();
    if (V.height >= C.height) return;
    // Inverse of the getter: viewport bottom 0, heights 700 and 400 and n = 0.5 put the content's
    // bottom at -150.
    float want = V.yMin() - std::clamp(n, 0.0f, 1.0f) * (C.height - V.height);
    MoveContent({0, want - C.yMin()});
    SyncScrollbar();
}

float ScrollRect::horizontalNormalizedPosition() const {
    const RectTransform* c = content_.Get();
    const RectTransform* v = viewport();
    if (!c || !v) return 0;
    Rect C = c->worldRect(), V = v->worldRect();
    if (V.width >= C.width) return V.xMin() > C.xMin() ? 1.0f : 0.0f;
    return (V.xMin() - C.xMin()) / (C.width - V.width);
}

void ScrollRect::SetHorizontalNormalizedPosition(float n) {
    const RectTransform* c = content_.Get();
    const RectTransform* v = viewport();
    if (!c || !v) return;
    Rect C = c->worldRect(), V = v->worldRect();
    if (V.width >= C.width) return;
    float want = V.xMin() - std::clamp(n, 0.0f, 1.0f) * (C.width - V.width);
    MoveContent({want - C.xMin(), 0});
}

void ScrollRect::ScrollIntoView(const RectTransform& item) {
    const RectTransform* v = viewport();
    if (!content_.Get() || !v) return;
    const Rect I = item.worldRect(), V = v->worldRect();
    Vector2 px;
    if (vertical_) {
        // The top edge is tested first, so an item taller than the viewport shows its top. An item
        // at 80..140 in a viewport at 100..300 moves up by 20.
        if (I.yMax() > V.yMax() || I.height > V.height) px.y = V.yMax() - I.yMax();
        else if (I.yMin() < V.yMin()) px.y = V.yMin() - I.yMin();
    }
    if (horizontal_) {
        if (I.xMin() < V.xMin() || I.width > V.width) px.x = V.xMin() - I.xMin();
        else if (I.xMax() > V.xMax()) px.x = V.xMax() - I.xMax();
    }
    // Cleared before the early return, so a glide cannot carry away an item that is already in
    // view.
    velocity_ = {0, 0};
    if (px.x == 0 && px.y == 0) return;
    MoveContent(px);
    SyncScrollbar();
    onValueChanged_.Invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()});
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {0, 0}; }

void ScrollRect::OnBeginDrag(PointerEventData&) {
    dragging_ = true;
    dragDelta_ = {0, 0};
}

void ScrollRect::OnDrag(PointerEventData& e) {
    Vector2 d{horizontal_ ? e.delta.x : 0, vertical_ ? e.delta.y : 0};
    MoveContent(d);
    // Adds the requested motion, not what clamping allowed. Speed built up against an edge is
    // dropped by the first glide step that the edge refuses.
    dragDelta_ += d;
    SyncScrollbar();
    onValueChanged_.Invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()});
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
    // A bar moved by the player or by code since the last sync moves the content.
    if (Scrollbar* bar = vScrollbar_.Get(); bar && syncedBarValue_ >= 0 && std::abs(bar->value() - syncedBarValue_) > 1e-4f) {
        velocity_ = {0, 0};
        SetVerticalNormalizedPosition(bar->value());
    }
    float dt = Time::unscaledDeltaTime();
    if (dragging_) {
        if (dt > 0) {
            Vector2 now = dragDelta_ / dt;
            // Blends in a share of this frame's speed: 10 pixels in 0.02 s is 500 per second, and
            // a fifth of it is taken. Frames without motion pull the velocity towards zero, so
            // resting before release weakens the glide.
            velocity_ = Vector2::Lerp(velocity_, now, std::min(1.0f, dt * 10));
        }
        dragDelta_ = {0, 0};
        return;
    }
    if (!inertia_) velocity_ = {0, 0};
    if (velocity_.x == 0 && velocity_.y == 0) {
        // Content may have changed size: keep it inside and the bar in step.
        MoveContent({0, 0});
        SyncScrollbar();
        return;
    }
    // The power makes decay independent of frame rate: at 0.135, half a second leaves about 37%
    // and a full second 13.5%.
    float decay = std::pow(deceleration_, dt);
    velocity_ *= decay;
    // Exponential decay only approaches zero, so speeds under one pixel per second are cut to let
    // the idle branch take over.
    if (std::abs(velocity_.x) < 1) velocity_.x = 0;
    if (std::abs(velocity_.y) < 1) velocity_.y = 0;
    Vector2 refused = MoveContent(velocity_ * dt);
    // An edge stops the motion along its axis.
    if (std::abs(refused.x) > 1e-3f) velocity_.x = 0;
    if (std::abs(refused.y) > 1e-3f) velocity_.y = 0;
    SyncScrollbar();
    onValueChanged_.Invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()});
}

void ScrollRect::SyncScrollbar() {
    Scrollbar* s = vScrollbar_.Get();
    const RectTransform* c = content_.Get();
    const RectTransform* v = viewport();
    if (!s || !c || !v) return;
    Rect C = c->worldRect(), V = v->worldRect();
    s->SetSize(C.height > 0 ? std::clamp(V.height / C.height, 0.0f, 1.0f) : 1.0f);
    s->SetValueWithoutNotify(verticalNormalizedPosition());
    // Read back from the bar because the bar clamps what it is given; the comparison in LateUpdate
    // needs the value it really holds.
    syncedBarValue_ = s->value();
}

}  // namespace zorvik
