#pragma once
// Scrollbar: a handle sliding along its rectangle. `value` 0..1 is the handle's
// place (0 at the bottom or left), `size` 0..1 its share of the track. Dragging
// the handle changes the value and tells onValueChanged.

#include "platform/ui/Selectable.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UICallbacks.h"

namespace zorvik {

class RectTransform;

class Scrollbar : public Selectable, public IBeginDragHandler, public IDragHandler {
    ZV_COMPONENT(Scrollbar)
public:
    enum class Direction { LeftToRight, BottomToTop };

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float size() const { return size_; }
    void SetSize(float s);
    Direction direction() const { return direction_; }
    void SetDirection(Direction d) { direction_ = d; UpdateVisuals(); }
    RectTransform* handleRect() const { return handle_.Get(); }
    void SetHandleRect(RectTransform* h) { handle_ = h; UpdateVisuals(); }

    UICallbacks<float>& onValueChanged() { return onValueChanged_; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

    Scrollbar() = default;
    Scrollbar(const Scrollbar& other);

protected:
    void Awake() override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();

    float value_ = 0;
    float size_ = 0.2f;
    Direction direction_ = Direction::BottomToTop;
    CopiedRef<RectTransform> handle_;
    UICallbacks<float> onValueChanged_;
};

}  // namespace zorvik
