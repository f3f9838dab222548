#pragma once
// RectTransform: the rectangle of a UI object, placed inside its parent's
// rectangle by anchors, a pivot, an anchored position and a size delta. It sits
// beside the object's Transform: scale comes from the Transform, and layout
// writes the pivot's place back into the Transform's local position, so a UI
// object's Transform::position() is its pivot in screen pixels.
//
// Layout runs only for rectangles whose inputs changed (their own values, their
// Transform, the parent's rectangle or the screen size).

#include <array>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Geometry.h"
#include "platform/math/Vector.h"

namespace zorvik {

class CanvasGroup;
class ContentSizeFitter;
class GameObject;
class Graphic;
class HorizontalOrVerticalLayoutGroup;
class Outline;
class RectMask2D;

// The UI components of one object, looked up once and kept until the object's
// component list changes (the per-frame passes would otherwise search it with
// dynamic casts for every node).
struct UiParts {
    static constexpr int kMaxGraphics = 4;
    CanvasGroup* group = nullptr;
    RectMask2D* mask = nullptr;
    ContentSizeFitter* fitter = nullptr;
    HorizontalOrVerticalLayoutGroup* layout = nullptr;
    Outline* outline = nullptr;
    Graphic* graphics[kMaxGraphics] = {};
    int graphicCount = 0;
};

class RectTransform : public Component {
    ZV_COMPONENT(RectTransform)
public:
    RectTransform() = default;
    RectTransform(const RectTransform& other);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max) { SetAnchorMin(min); SetAnchorMax(max); }
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    // Sets the size along one axis (0 x, 1 y) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Fills the parent: anchors 0..1, no offsets.
    void Stretch();

    // The rectangle in local units, relative to the pivot.
    Rect rect() const;
    // The rectangle on screen in pixels, origin bottom left (scale applied; rotation ignored).
    Rect worldRect() const;
    // Screen position of the pivot and the accumulated scale from local units to pixels.
    Vector2 worldPivot() const;
    Vector2 worldScale() const;
    // Corners on screen: bottom left, top left, top right, bottom right.
    void GetWorldCorners(std::array<Vector3, 4>& corners) const;
    // Converts a screen point into this rectangle's local units (relative to the pivot).
    Vector2 ScreenToLocal(Vector2 screen) const;
    bool ContainsScreenPoint(Vector2 screen) const { return worldRect().Contains(screen); }

    // ---- Layout (Canvas) ----
    // Recomputes from the parent's result when anything changed; returns whether it did.
    bool UpdateLayout(const RectTransform* parent, Rect parentRect, Vector2 parentPivot, Vector2 parentScale,
                      std::uint64_t parentStamp);
    // Root of a canvas: a rectangle of `size` local units whose pivot sits at `pivotOnScreen`.
    bool UpdateAsRoot(Vector2 size, Vector2 pivotOnScreen, float scale);
    // Changes whenever this rectangle's result changes; children compare it.
    std::uint64_t layoutStamp() const { return stamp_; }
    // The object's RectTransform (the first it was given), kept on the object; null when it has none.
    static RectTransform* Of(const GameObject& object);
    // The object's UI components (see UiParts); valid until the next call that changes components.
    const UiParts& parts() const;

    // Number of recomputations of any rectangle, for tests and benchmarks.
    static std::uint64_t recomputeCount() { return recomputes_; }

    // While one of these lives, readers trust the last layout instead of checking
    // the canvas again: for passes that have just laid out and only read (drawing,
    // hit testing), which would otherwise walk the canvas once per rectangle.
    class FreshLayoutScope {
    public:
        FreshLayoutScope() { ++fresh_; }
        ~FreshLayoutScope() { --fresh_; }
        FreshLayoutScope(const FreshLayoutScope&) = delete;
        FreshLayoutScope& operator=(const FreshLayoutScope&) = delete;
    };

protected:
    void OnAttached() override;
    void OnDetached() override;

private:
    friend class Canvas;
    friend class HorizontalOrVerticalLayoutGroup;
    void MarkChanged();
    // A layout group places this rectangle: a move written into the Transform since the
    // last pass (a copy parked in a pool and taken back) is not folded in over its placement.
    void DropDirectMove();
    void EnsureLayout() const;
    void Store(Rect local, Vector2 pivotWorld, Vector2 scale);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100, 100};

    // Results of the last layout.
    Rect rect_;
    Vector2 worldPivot_;
    Vector2 worldScale_{1, 1};
    bool dirty_ = true;
    std::uint64_t seenTransformVersion_ = ~0ull;
    std::uint64_t seenParentStamp_ = ~0ull;
    Vector3 writtenLocal_;
    bool wroteLocal_ = false;
    std::uint64_t stamp_ = 1;
    mutable UiParts parts_;
    mutable std::int64_t partsSignature_ = -1;

    static inline std::uint64_t recomputes_ = 0;
    static inline int fresh_ = 0;
    static inline std::uint64_t nextStamp_ = 1;
};

}  // namespace zorvik
