/*
 * Turns anchors, pivot, size delta and anchored position into a rectangle, a pivot on screen and a
 * scale. Setters store a value and mark it dirty; readers go through EnsureLayout, which asks the
 * root canvas for a layout when the results are not fresh. In that pass UpdateAsRoot serves the
 * root and UpdateLayout the objects below, which take their parent's results as arguments. Stamps
 * and Transform versions let unchanged objects be skipped. The Transform's local position is kept
 * in step both ways: layout writes it, and a direct write to it is folded back into the anchored
 * position.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectMask2D.h"

namespace zorvik {

// Just the settings are copied; the computed rectangle, stamps and cached parts belong to the
// original's place.
RectTransform::RectTransform(const RectTransform& other)
    : Component(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      anchoredPosition_(other.anchoredPosition_),
      sizeDelta_(other.sizeDelta_) {}

// The pointer is kept by OnAttached and OnDetached, so no component search is needed; it is null
// for an object without one.
RectTransform* RectTransform::Of(const GameObject& object) { return object.rectTransform_; }

void RectTransform::OnAttached() {
    if (!gameObject().rectTransform_) gameObject().rectTransform_ = this;
}

void RectTransform::OnDetached() {
    GameObject& go = gameObject();
    if (go.rectTransform_ != this) return;
    // A second one, if the object has one, answers from now on, as the first found would.
    go.rectTransform_ = nullptr;
    // The component being detached may still be in the list, so it is passed over.
    for (const auto& c : go.components())
        if (auto* r = ComponentCast<RectTransform>(c.get()); r && r != this) {
            go.rectTransform_ = r;
            return;
        }
}

const UiParts& RectTransform::parts() const {
    // Components join only at the end and instance ids only grow: a removal shortens the
    // list and an addition changes its last id, so the two together tell any change.
    const auto& comps = gameObject().components();
    // The count sits above bit 48 and the last id below it, so neither disturbs the other: 3
    // components ending in id 500 give 3 * 2^48 + 500.
    const std::int64_t signature =
        static_cast<std::int64_t>(comps.size() << 48) ^ comps.back()->GetInstanceID();  // ids stay below 2^48
    if (signature == partsSignature_) return parts_;
    partsSignature_ = signature;
    parts_ = UiParts{};
    for (const auto& c : comps) {
        Component* p = c.get();
        if (auto* g = ComponentCast<Graphic>(p)) {
            // Graphics beyond the limit are left out; of the other kinds, the last one found
            // counts.
            if (parts_.graphicCount < UiParts::kMaxGraphics) parts_.graphics[parts_.graphicCount++] = g;
        } else if (auto* cg = ComponentCast<CanvasGroup>(p)) {
            parts_.group = cg;
        } else if (auto* m = ComponentCast<RectMask2D>(p)) {
            parts_.mask = m;
        } else if (auto* f = ComponentCast<ContentSizeFitter>(p)) {
            parts_.fitter = f;
        } else if (auto* l = ComponentCast<HorizontalOrVerticalLayoutGroup>(p)) {
            parts_.layout = l;
        } else if (auto* o = ComponentCast<Outline>(p)) {
            parts_.outline = o;
        }
    }
    return parts_;
}

void RectTransform::MarkChanged() {
    dirty_ = true;
    transform().NotifySubtreeChanged();
}

void RectTransform::DropDirectMove() {
    // Taking the present position as the one layout wrote leaves UpdateLayout no difference to
    // fold in. Before the first layout there is nothing to compare with.
    if (wroteLocal_) writtenLocal_ = transform().localPosition();
}

void RectTransform::SetAnchorMin(Vector2 v) { if (!(anchorMin_ == v)) { anchorMin_ = v; MarkChanged(); } }
void RectTransform::SetAnchorMax(Vector2 v) { if (!(anchorMax_ == v)) { anchorMax_ = v; MarkChanged(); } }
void RectTransform::SetPivot(Vector2 v) { if (!(pivot_ == v)) { pivot_ = v; MarkChanged(); } }
void RectTransform::SetAnchoredPosition(Vector2 v) {
    EnsureLayout();  // folds in any direct write to the Transform first
    if (!(anchoredPosition_ == v)) {
        anchoredPosition_ = v;
        MarkChanged();
        EnsureLayout();  // the Transform follows at once, as readers of position() expect
    }
}
void RectTransform::SetSizeDelta(Vector2 v) { if (!(sizeDelta_ == v)) { sizeDelta_ = v; MarkChanged(); } }

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    // The change is measured from the current size, so that has to be up to date.
    EnsureLayout();
    Vector2 d = sizeDelta_;
    float current = axis == 0 ? rect_.width : rect_.height;
    // Works for stretched anchors too: at width 80 with a delta of -20, asking for 120 gives a
    // delta of 20.
    if (axis == 0) d.x += size - current; else d.y += size - current;
    SetSizeDelta(d);
    // The rectangle is known now without a full pass.
    if (axis == 0) { rect_.x = -pivot_.x * size; rect_.width = size; }
    else { rect_.y = -pivot_.y * size; rect_.height = size; }
}

void RectTransform::Stretch() {
    SetAnchors({0, 0}, {1, 1});
    SetSizeDelta({0, 0});
    SetAnchoredPosition({0, 0});
}

void RectTransform::EnsureLayout() const {
    if (fresh_ > 0) return;
    // Without a root canvas the last stored values are what readers get.
    if (Canvas* canvas = Canvas::RootCanvasOf(gameObject())) canvas->UpdateLayout();
}

Rect RectTransform::rect() const { EnsureLayout(); return rect_; }
Vector2 RectTransform::worldPivot() const { EnsureLayout(); return worldPivot_; }
Vector2 RectTransform::worldScale() const { EnsureLayout(); return worldScale_; }

Rect RectTransform::worldRect() const {
    EnsureLayout();
    float x0 = worldPivot_.x + rect_.xMin() * worldScale_.x;
    float x1 = worldPivot_.x + rect_.xMax() * worldScale_.x;
    float y0 = worldPivot_.y + rect_.yMin() * worldScale_.y;
    float y1 = worldPivot_.y + rect_.yMax() * worldScale_.y;
    // A negative scale swaps the edges: pivot 100, local -50 to 50 and scale -1 give 150 and 50,
    // sorted here to 50 and 150.
    return Rect::MinMaxRect(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
}

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& corners) const {
    Rect r = worldRect();
    // The corners run bottom left, top left, top right, bottom right.
    corners[0] = {r.xMin(), r.yMin(), 0};
    corners[1] = {r.xMin(), r.yMax(), 0};
    corners[2] = {r.xMax(), r.yMax(), 0};
    corners[3] = {r.xMax(), r.yMin(), 0};
}

Vector2 RectTransform::ScreenToLocal(Vector2 screen) const {
    EnsureLayout();
    // The result is measured from the pivot: with the pivot at 100 and scale 2, screen x 300 is
    // local 100. An axis scaled to zero gives 0 instead of a division by zero.
    return {worldScale_.x != 0 ? (screen.x - worldPivot_.x) / worldScale_.x : 0,
            worldScale_.y != 0 ? (screen.y - worldPivot_.y) / worldScale_.y : 0};
}

void RectTransform::Store(Rect local, Vector2 pivotWorld, Vector2 scale) {
    ++recomputes_;
    // The stamp moves only when a result differs. Children compare it with the one they last saw,
    // so recomputing a parent to the same values does not by itself make them follow.
    if (!(rect_ == local) || !(worldPivot_ == pivotWorld) || !(worldScale_ == scale)) stamp_ = ++nextStamp_;
    rect_ = local;
    worldPivot_ = pivotWorld;
    worldScale_ = scale;
    dirty_ = false;
}

bool RectTransform::UpdateLayout(const RectTransform* /*parent*/, Rect parentRect, Vector2 parentPivot,
                                 Vector2 parentScale, std::uint64_t parentStamp) {
    Transform& t = transform();
    if (!dirty_ && t.version() == seenTransformVersion_ && parentStamp == seenParentStamp_) return false;

    // A direct write to the Transform's local position moves the anchored position with it.
    if (wroteLocal_) {
        Vector3 now = t.localPosition();
        if (!(now == writtenLocal_)) {
            // If layout wrote x = 10 and other code moved it to 25, the anchored position gains
            // 15. Without this the write below would undo the move.
            anchoredPosition_.x += now.x - writtenLocal_.x;
            anchoredPosition_.y += now.y - writtenLocal_.y;
        }
    }

    // Anchor points are in the parent's local space, whose origin is its pivot. For a parent from
    // -50 to 50, anchors 0 and 1, delta -20, pivot 0.5 and anchored x 5, the width is 100 - 20 =
    // 80, the pivot lies at 5 and the stored rectangle starts at -40.
    Vector2 amin{parentRect.x + anchorMin_.x * parentRect.width, parentRect.y + anchorMin_.y * parentRect.height};
    Vector2 amax{parentRect.x + anchorMax_.x * parentRect.width, parentRect.y + anchorMax_.y * parentRect.height};
    Vector2 size = amax - amin + sizeDelta_;
    Vector2 local{amin.x + (amax.x - amin.x) * pivot_.x + anchoredPosition_.x,
                  amin.y + (amax.y - amin.y) * pivot_.y + anchoredPosition_.y};

    Vector3 ls = t.localScale();
    Vector2 scale{parentScale.x * ls.x, parentScale.y * ls.y};
    Vector2 pivotWorld{parentPivot.x + parentScale.x * local.x, parentPivot.y + parentScale.y * local.y};
    Store({-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y}, pivotWorld, scale);

    Vector3 lp = t.localPosition();
    // Layout decides x and y; z stays as it was set.
    Vector3 want{local.x, local.y, lp.z};
    if (!(lp == want)) t.SetLocalPosition(want);
    // Read back, so the next comparison is with what the Transform really holds.
    writtenLocal_ = t.localPosition();
    wroteLocal_ = true;
    // Taken after the write above, which would otherwise look like an outside change in the next
    // pass.
    seenTransformVersion_ = t.version();
    seenParentStamp_ = parentStamp;
    return true;
}

bool RectTransform::UpdateAsRoot(Vector2 size, Vector2 pivotOnScreen, float scale) {
    Transform& t = transform();
    Rect local{-0.5f * size.x, -0.5f * size.y, size.x, size.y};
    if (!dirty_ && t.version() == seenTransformVersion_ && rect_ == local && worldPivot_ == pivotOnScreen &&
        worldScale_ == Vector2{scale, scale})
        return false;
    // The canvas decides the root's place, so its own settings are overwritten, and a direct move
    // of its Transform is put back, not folded in.
    anchorMin_ = anchorMax_ = pivot_ = {0.5f, 0.5f};
    sizeDelta_ = size;
    anchoredPosition_ = {0, 0};
    Store(local, pivotOnScreen, {scale, scale});
    Vector3 want{pivotOnScreen.x, pivotOnScreen.y, 0};
    if (!(t.localPosition() == want)) t.SetLocalPosition(want);
    if (!(t.localScale() == Vector3{scale, scale, scale})) t.SetLocalScale({scale, scale, scale});
    seenTransformVersion_ = t.version();
    return true;
}

}  // namespace zorvik
