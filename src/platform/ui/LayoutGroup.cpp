/*
 * Lays out UI children in a column or row and lets an object grow to what that run needs. Both
 * jobs rest on PreferredSize, which Arrange uses to align the run and ContentSizeFitter::Fit uses
 * to size the object. Fit has to come before Arrange on the same object, since Arrange divides the
 * space of the rectangle already stored for the parent. The results go into the children's
 * anchors, pivots and anchored positions, and RectTransform turns those into rectangles. The
 * setters report a change through the Transform.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace zorvik {

namespace {
// Measuring and placing share this walk, so they agree on which children count: an inactive child
// takes neither room nor spacing.
template <class F>
void ForEachLaidOutChild(const Transform& parent, F&& f) {
    for (Transform* t : parent.children()) {
        if (!t->gameObject().activeSelf()) continue;
        if (RectTransform* rt = RectTransform::Of(t->gameObject())) f(*rt);
    }
}
}  // namespace

void HorizontalOrVerticalLayoutGroup::NotifyCanvas() { transform().NotifySubtreeChanged(); }

void ContentSizeFitter::SetHorizontalFit(FitMode m) {
    if (m == horizontal_) return;
    horizontal_ = m;
    transform().NotifySubtreeChanged();
}
void ContentSizeFitter::SetVerticalFit(FitMode m) {
    if (m == vertical_) return;
    vertical_ = m;
    transform().NotifySubtreeChanged();
}

float HorizontalOrVerticalLayoutGroup::PreferredSize(const Transform& parent) const {
    float total = vertical_ ? padding_.top + padding_.bottom : padding_.left + padding_.right;
    int n = 0;
    ForEachLaidOutChild(parent, [&](RectTransform& c) {
        total += vertical_ ? c.sizeDelta().y : c.sizeDelta().x;
        ++n;
    });
    // Spacing goes between children: three of height 100 with spacing 10 and padding 20 at each
    // end need 40 + 300 + 20 = 360.
    if (n > 1) total += spacing_ * static_cast<float>(n - 1);
    return total;
}

void HorizontalOrVerticalLayoutGroup::Arrange(Transform& parent, const RectTransform& parentRect) const {
    // Read as stored, since rect() could ask the canvas for another layout.
    Rect area = parentRect.rect_;
    // The anchor's value is split into a column (0 left, 1 middle, 2 right) and a row (0 top to 2
    // bottom).
    const int h = static_cast<int>(alignment_) % 3, v = static_cast<int>(alignment_) / 3;
    const float mainFraction = vertical_ ? (v == 0 ? 0.0f : (v == 1 ? 0.5f : 1.0f)) : (h == 0 ? 0.0f : (h == 1 ? 0.5f : 1.0f));
    const float crossAnchor = vertical_ ? (h == 0 ? 0.0f : (h == 1 ? 0.5f : 1.0f)) : (v == 0 ? 1.0f : (v == 1 ? 0.5f : 0.0f));
    const float available = vertical_ ? area.height : area.width;
    float run = PreferredSize(parent);
    // With 500 available, a run of 360 and middle alignment, the first child starts at 140 * 0.5 +
    // 20 = 90. A run longer than the area makes the difference negative, so a centred one spills
    // over both ends.
    float cursor = (available - run) * mainFraction + (vertical_ ? padding_.top : padding_.left);
    ForEachLaidOutChild(parent, [&](RectTransform& c) {
        // The group owns its children's places, whatever moved their Transforms meanwhile.
        c.DropDirectMove();
        Vector2 size = c.sizeDelta();
        if (vertical_) {
            if (stretchCross_) {
                c.SetAnchors({0, 1}, {1, 1});
                c.SetPivot({0.5f, 1});
                c.SetSizeDelta({-(padding_.left + padding_.right), size.y});
                // With padding 30 left and 10 right the child is 40 narrower than the parent, and
                // its centre moves right by 10.
                c.SetAnchoredPosition({(padding_.left - padding_.right) * 0.5f, -cursor});
            } else {
                c.SetAnchors({crossAnchor, 1}, {crossAnchor, 1});
                c.SetPivot({crossAnchor, 1});
                float x = crossAnchor == 0 ? padding_.left : (crossAnchor == 1 ? -padding_.right : 0);
                c.SetAnchoredPosition({x, -cursor});
            }
            cursor += size.y + spacing_;
        } else {
            if (stretchCross_) {
                c.SetAnchors({0, 0}, {0, 1});
                c.SetPivot({0, 0.5f});
                c.SetSizeDelta({size.x, -(padding_.top + padding_.bottom)});
                c.SetAnchoredPosition({cursor, (padding_.bottom - padding_.top) * 0.5f});
            } else {
                c.SetAnchors({0, crossAnchor}, {0, crossAnchor});
                c.SetPivot({0, crossAnchor});
                float y = crossAnchor == 1 ? -padding_.top : (crossAnchor == 0 ? padding_.bottom : 0);
                c.SetAnchoredPosition({cursor, y});
            }
            cursor += size.x + spacing_;
        }
    });
}

void ContentSizeFitter::Fit(RectTransform& rt) const {
    const auto* group = rt.parts().layout;
    if (!group) return;
    Vector2 size = rt.sizeDelta();
    float need = group->PreferredSize(rt.transform());
    // The fitted axis must not stretch with the parent for the size to mean itself.
    if (group->vertical() && vertical_ == FitMode::PreferredSize) {
        // Collapsing onto the upper anchor makes a column hang from its top as it grows; a row
        // below collapses onto the left one.
        if (rt.anchorMin().y != rt.anchorMax().y) rt.SetAnchors({rt.anchorMin().x, rt.anchorMax().y}, rt.anchorMax());
        size.y = need;
    }
    if (!group->vertical() && horizontal_ == FitMode::PreferredSize) {
        if (rt.anchorMin().x != rt.anchorMax().x) rt.SetAnchors({rt.anchorMin().x, rt.anchorMin().y}, {rt.anchorMin().x, rt.anchorMax().y});
        size.x = need;
    }
    rt.SetSizeDelta(size);
}

}  // namespace zorvik
