#pragma once
// SnapScrollView: the snapping carousel. The active children of `content` are
// laid out in a row `spacing` units apart; dragging scrolls the row, and on
// release it glides to the nearest item (a quick flick moves at least one item
// on). It reports the item that comes to rest in the centre (onItemCentered)
// and an item tapped without dragging (onItemTapped), and can be moved to an
// index. Items away from the centre shrink to `sideScale`.

#include "platform/core/Behaviour.h"
#include "platform/ui/CopiedRef.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UICallbacks.h"

namespace zorvik {

class RectTransform;

class SnapScrollView : public Behaviour,
                       public IInitializePotentialDragHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler,
                       public IPointerClickHandler {
    ZV_COMPONENT(SnapScrollView)
public:
    RectTransform* content() const { return content_.Get(); }
    void SetContent(RectTransform* c) { content_ = c; }
    // Distance between item centres in reference units; 0 uses the first item's width.
    float spacing() const { return spacing_; }
    void SetSpacing(float s) { spacing_ = s; }
    float sideScale() const { return sideScale_; }
    void SetSideScale(float s) { sideScale_ = s; }
    // Seconds the glide to an item takes, roughly.
    float snapTime() const { return snapTime_; }
    void SetSnapTime(float t) { snapTime_ = t; }
    // Release speed (reference units per second) that counts as a flick.
    float flickSpeed() const { return flickSpeed_; }
    void SetFlickSpeed(float s) { flickSpeed_ = s; }

    // Lays the items out and settles on the current index at once (reported as centred).
    void StartSnapping();
    void ScrollToIndex(int index, bool animate = true);
    void Next() { ScrollToIndex(targetIndex_ + 1); }
    void Previous() { ScrollToIndex(targetIndex_ - 1); }

    int itemCount() const;
    // The item at rest in the centre (or the one the view is gliding to).
    int currentIndex() const { return targetIndex_; }
    GameObject* ItemAt(int index) const;
    bool isSettled() const { return settled_; }
    float scrollOffset() const { return offset_; }

    // (index, item) of the newly centred item, and of a tapped item.
    UICallbacks<int, GameObject*>& onItemCentered() { return onItemCentered_; }
    UICallbacks<int, GameObject*>& onItemTapped() { return onItemTapped_; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;

    SnapScrollView() = default;
    SnapScrollView(const SnapScrollView& other);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    float Step() const;
    float UnitsPerPixel() const;
    void Apply();
    void Settle();

    CopiedRef<RectTransform> content_;
    float spacing_ = 0;
    float sideScale_ = 1;
    float snapTime_ = 0.15f;
    float flickSpeed_ = 600;
    float offset_ = 0;         // reference units scrolled from item 0
    float glideVelocity_ = 0;
    float dragVelocity_ = 0;   // units per second while dragging
    float dragStartOffset_ = 0;
    float dragDelta_ = 0;
    int targetIndex_ = 0;
    int reportedIndex_ = -1;
    bool dragging_ = false;
    bool settled_ = true;
    bool started_ = false;
    UICallbacks<int, GameObject*> onItemCentered_;
    UICallbacks<int, GameObject*> onItemTapped_;
};

}  // namespace zorvik
