#pragma once
// Layout groups place the active children of their object in a column
// (VerticalLayoutGroup) or a row (HorizontalLayoutGroup) from the start edge,
// each child keeping its own size along the axis, with padding, spacing and an
// alignment of the whole run. A ContentSizeFitter on the same object sizes the
// object to what its group needs (a scroll view's content growing with rows).
// Both take effect in the layout pass, before the children are laid out.

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace zorvik {

class RectTransform;
class Transform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class HorizontalOrVerticalLayoutGroup : public Component {
public:
    float spacing() const { return spacing_; }
    void SetSpacing(float s) { Change(spacing_, s); }
    const RectOffset& padding() const { return padding_; }
    void SetPadding(RectOffset p) { padding_ = p; NotifyCanvas(); }
    TextAnchor childAlignment() const { return alignment_; }
    void SetChildAlignment(TextAnchor a) { Change(alignment_, a); }
    // Stretches children across the other axis (inside the padding).
    bool childControlsCrossSize() const { return stretchCross_; }
    void SetStretchAcross(bool v) { Change(stretchCross_, v); }

    bool vertical() const { return vertical_; }
    // Size the children need along the axis, padding included.
    float PreferredSize(const Transform& parent) const;
    // Places the children inside `parent`'s rectangle.
    void Arrange(Transform& parent, const RectTransform& parentRect) const;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    template <class T>
    void Change(T& field, T value) {
        if (field == value) return;
        field = value;
        NotifyCanvas();
    }
    void NotifyCanvas();

    bool vertical_;
    float spacing_ = 0;
    RectOffset padding_;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool stretchCross_ = false;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    ZV_COMPONENT(VerticalLayoutGroup)
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    ZV_COMPONENT(HorizontalLayoutGroup)
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class ContentSizeFitter : public Component {
    ZV_COMPONENT(ContentSizeFitter)
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit() const { return horizontal_; }
    FitMode verticalFit() const { return vertical_; }
    void SetHorizontalFit(FitMode m);
    void SetVerticalFit(FitMode m);

    // Resizes `rt` to its layout group's preferred size on the fitted axes.
    void Fit(RectTransform& rt) const;

private:
    FitMode horizontal_ = FitMode::Unconstrained;
    FitMode vertical_ = FitMode::PreferredSize;
};

}  // namespace zorvik
