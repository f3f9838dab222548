#pragma once
// ScrollRect: drags its content inside a viewport, horizontally and/or
// vertically, keeps moving after release with inertia that decays by
// `decelerationRate` per second, and (Clamped) never shows past the content's
// edges. Normalised positions run 0..1 (1 is the top for vertical). A linked
// scrollbar follows the content and moves it when dragged.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Vector.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/UICallbacks.h"

namespace zorvik {

class RectTransform;
class Scrollbar;

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
    ZV_COMPONENT(ScrollRect)
public:
    enum class MovementType { Unrestricted, Clamped };

    RectTransform* content() const { return content_.Get(); }
    void SetContent(RectTransform* c) { content_ = c; }
    // The clipping rectangle; the scroll view's own rectangle when unset.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* v) { viewport_ = v; }
    bool horizontal() const { return horizontal_; }
    bool vertical() const { return vertical_; }
    void SetHorizontal(bool v) { horizontal_ = v; }
    void SetVertical(bool v) { vertical_ = v; }
    MovementType movementType() const { return movement_; }
    void SetMovementType(MovementType m) { movement_ = m; }
    bool inertia() const { return inertia_; }
    void SetInertia(bool v) { inertia_ = v; }
    float decelerationRate() const { return deceleration_; }
    void SetDecelerationRate(float r) { deceleration_ = r; }
    Scrollbar* verticalScrollbar() const { return vScrollbar_.Get(); }
    void SetVerticalScrollbar(Scrollbar* s);

    Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {0, 0}; }
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);

    // Scrolls, at once and within the content's edges, the least that brings `item`
    // (a part of the content) wholly into the viewport: its top where it is taller.
    void ScrollIntoView(const RectTransform& item);

    UICallbacks<Vector2>& onValueChanged() { return onValueChanged_; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    // The enabled scroll views on active objects, in no set order.
    static const std::vector<ScrollRect*>& All() { return live_; }

    ScrollRect() = default;
    ScrollRect(const ScrollRect& other);
    ~ScrollRect() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // Moves the content by a screen-pixel offset; returns the part refused by clamping.
    Vector2 MoveContent(Vector2 pixels);
    Vector2 ClampOffset() const;  // pixels that would bring the content back inside
    Vector2 PixelsPerUnit() const;
    void SyncScrollbar();

    CopiedRef<RectTransform> content_;
    CopiedRef<RectTransform> viewport_;
    CopiedRef<Scrollbar> vScrollbar_;
    float syncedBarValue_ = -1;  // the bar's value as the view last set it
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movement_ = MovementType::Clamped;
    bool inertia_ = true;
    float deceleration_ = 0.135f;
    bool dragging_ = false;
    Vector2 velocity_;
    Vector2 dragDelta_;  // pixels dragged since the last LateUpdate
    UICallbacks<Vector2> onValueChanged_;

    static inline std::vector<ScrollRect*> live_;  // removed in OnDisable
};

}  // namespace zorvik
