#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace zorvik {

float Canvas::ScaleFactorFor(Vector2 screen, Vector2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    float logW = std::log2(screen.x / reference.x);
    float logH = std::log2(screen.y / reference.y);
    return std::exp2(logW + (logH - logW) * std::clamp(match, 0.0f, 1.0f));
}

float Canvas::ExpandScaleFactorFor(Vector2 screen, Vector2 reference) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    return std::min(screen.x / reference.x, screen.y / reference.y);
}

float Canvas::scaleFactor() const {
    Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    if (mode_ == ScreenMatchMode::Expand) return ExpandScaleFactorFor(screen, referenceResolution_);
    return ScaleFactorFor(screen, referenceResolution_, match_);
}

void Canvas::SetSortingOrder(int order) {
    if (order == sortingOrder_) return;
    sortingOrder_ = order;
    ++changes_;
}
void Canvas::SetReferenceResolution(Vector2 r) {
    if (!(r == referenceResolution_)) { referenceResolution_ = r; MarkWhole(); }
}
void Canvas::SetMatchWidthOrHeight(float m) {
    if (m != match_) { match_ = m; MarkWhole(); }
}
void Canvas::SetScreenMatchMode(ScreenMatchMode m) {
    if (m != mode_) { mode_ = m; MarkWhole(); }
}

void Canvas::OnSubtreeChanged() {
    marked_ = true;
    if (hitsMarked_) return;
    hitsMarked_ = true;
    ++changes_;
}

void Canvas::MarkTextChanged() { marked_ = true; }

bool Canvas::layoutPending() const {
    // A canvas that is not watching (disabled, or never enabled) cannot trust its mark.
    // The scale follows the screen size alone once the canvas's own settings are marked.
    if (marked_ || !watched_) return true;
    return Screen::width() != laidOutWidth_ || Screen::height() != laidOutHeight_;
}

void Canvas::UpdateLayout() {
    if (!layoutPending()) return;
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!rt) rt = &gameObject().AddComponent<RectTransform>();
    float s = scaleFactor();
    Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    ++passes_;
    {
        // Setters used by layout groups must not start another pass from inside this one.
        RectTransform::FreshLayoutScope inPass;
        const std::uint64_t stamp = rt->layoutStamp();
        rt->UpdateAsRoot(screen / s, screen * 0.5f, s);
        if (const auto* group = rt->parts().layout) group->Arrange(transform(), *rt);
        // The marks hold whether or not the canvas watched as they were made (a canvas being
        // built is not watching yet, and lays out what each setter asks at its cost alone):
        // a mark stays until a pass walks it, and each mark has its line up marked too.
        LayoutChildren(transform(), *rt, whole_ || rt->layoutStamp() != stamp);
        transform().ClearSubtreeChanged();
    }
    // What the pass itself wrote (pivots into Transforms, a group's placements) is laid out.
    marked_ = false;
    hitsMarked_ = false;
    whole_ = false;
    laidOutWidth_ = Screen::width();
    laidOutHeight_ = Screen::height();
}

// Only the marked part of the tree is walked: a subtree nothing in which changed, under a
// rectangle that did not move, holds as it was laid out. `parentMoved` says the rectangle
// the children are placed in changed in this pass (or every rectangle must be looked at).
// A subtree's mark is cleared once it has been walked, after anything the walk itself
// wrote into it (a group's placements, pivots written back into Transforms).
void Canvas::LayoutChildren(Transform& parent, const RectTransform& rt, bool parentMoved) {
    const auto& children = parent.children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        Transform& child = *children[i];
        if (!parentMoved && !child.subtreeChanged()) continue;
        ++visits_;
        if (RectTransform* crt = RectTransform::Of(child.gameObject())) {
            const UiParts& parts = crt->parts();
            if (const auto* fitter = parts.fitter) fitter->Fit(*crt);
            const std::uint64_t stamp = crt->stamp_;
            crt->UpdateLayout(&rt, rt.rect_, rt.worldPivot_, rt.worldScale_, rt.stamp_);
            if (const auto* group = parts.layout) group->Arrange(child, *crt);
            LayoutChildren(child, *crt, parentMoved || crt->stamp_ != stamp);
        } else {
            // An object without a rectangle passes its parent's through.
            LayoutChildren(child, rt, parentMoved);
        }
        child.ClearSubtreeChanged();
    }
}

Canvas* Canvas::RootCanvasOf(const GameObject& object) {
    Canvas* found = nullptr;
    for (Transform* t = &object.transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) found = c;
    return found;
}

Canvas::Canvas(const Canvas& other)
    : Behaviour(other), sortingOrder_(other.sortingOrder_), referenceResolution_(other.referenceResolution_),
      match_(other.match_), mode_(other.mode_) {}

void Canvas::StopWatching() {
    if (watched_ && watched_->subtreeWatcher() == this) watched_->SetSubtreeWatcher(nullptr);
    watched_ = nullptr;
    marked_ = true;
    ++changes_;
}

Canvas::~Canvas() {
    StopWatching();
    live_.erase(std::remove(live_.begin(), live_.end(), this), live_.end());
    sorted_.erase(std::remove(sorted_.begin(), sorted_.end(), this), sorted_.end());
    sortDirty_ = true;
}

void Canvas::OnEnable() {
    watched_ = &transform();
    watched_->SetSubtreeWatcher(this);
    marked_ = true;
    whole_ = true;  // what changed while nobody watched left marks nobody has looked at
    ++changes_;
    enableSerial_ = ++nextSerial_;
    live_.push_back(this);
    sortDirty_ = true;
}

void Canvas::OnDisable() {
    StopWatching();
    live_.erase(std::remove(live_.begin(), live_.end(), this), live_.end());
    sortDirty_ = true;
}

const std::vector<Canvas*>& Canvas::SortedCanvases() {
    // Sorting order can change at any time, so the order is checked each call.
    if (!sortDirty_) {
        for (std::size_t i = 1; i < sorted_.size(); ++i)
            if (sorted_[i - 1]->sortingOrder_ > sorted_[i]->sortingOrder_) { sortDirty_ = true; break; }
    }
    if (sortDirty_) {
        sorted_.clear();
        for (Canvas* c : live_)
            if (RootCanvasOf(c->gameObject()) == c) sorted_.push_back(c);
        // Ties are broken by enable order, so a plain sort is stable enough and needs no buffer.
        std::sort(sorted_.begin(), sorted_.end(), [](const Canvas* a, const Canvas* b) {
            if (a->sortingOrder_ != b->sortingOrder_) return a->sortingOrder_ < b->sortingOrder_;
            return a->enableSerial_ < b->enableSerial_;
        });
        sortDirty_ = false;
    }
    return sorted_;
}

GroupState EffectiveGroupState(const GameObject& object) {
    GroupState s;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const RectTransform* rt = RectTransform::Of(t->gameObject());
        const CanvasGroup* g = rt ? rt->parts().group : t->gameObject().GetComponent<CanvasGroup>();
        if (g) {
            s.alpha *= g->alpha();
            s.interactable = s.interactable && g->interactable();
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts();
            if (g->ignoreParentGroups()) break;
        }
    }
    return s;
}

}  // namespace zorvik
