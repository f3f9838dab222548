#include "platform/ui/KeyboardNavigation.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/NavigationHint.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIFactory.h"

namespace zorvik {

namespace {

// The frame: a bright band inside a dark one, so it reads over light and dark buttons alike.
constexpr float kGap = 10;     // between the button and the bright band, reference units
constexpr float kBright = 10;  // band widths
constexpr float kDark = 5;
const Color kBrightColor{1.0f, 0.86f, 0.25f, 1};
const Color kDarkColor{0.05f, 0.06f, 0.1f, 0.9f};

bool AnyDown(std::initializer_list<KeyCode> keys) {
    for (KeyCode k : keys)
        if (Input::GetKeyDown(k)) return true;
    return false;
}

const NavigationHint* HintOf(const GameObject& o) { return o.GetComponent<NavigationHint>(); }

// The scroll view whose content holds `object`, if any.
ScrollRect* ScrollOf(GameObject& object) {
    for (Transform* t = object.transform().parent(); t; t = t->parent())
        if (ScrollRect* scroll = t->gameObject().GetComponent<ScrollRect>())
            if (const RectTransform* content = scroll->content(); content && object.transform().IsChildOf(content->transform()))
                return scroll;
    return nullptr;
}

// Reading order: rows from the top (y grows upwards), left to right within a row.
bool ReadsBefore(const Rect& a, const Rect& b) {
    const float tolerance = std::min(a.height, b.height) * 0.5f;
    const float ya = a.center().y, yb = b.center().y;
    if (std::abs(ya - yb) > tolerance) return ya > yb;
    return a.center().x < b.center().x;
}

// Four bands along the inside edges of `parent`, `inset` units in, `width` wide.
void Band(Transform* parent, float inset, float width, Color color) {
    struct Edge { Vector2 min, max, pivot, position, size; };
    const Edge edges[] = {
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, -inset}, {-2 * inset, width}},
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, inset}, {-2 * inset, width}},
        {{0, 0}, {0, 1}, {0, 0.5f}, {inset, 0}, {width, -2 * inset}},
        {{1, 0}, {1, 1}, {1, 0.5f}, {-inset, 0}, {width, -2 * inset}},
    };
    for (const Edge& e : edges) {
        Image& bar = UIFactory::CreateImage(parent, "Band", color, {0, 0});
        RectTransform& rt = *RectTransform::Of(bar.gameObject());
        rt.SetAnchors(e.min, e.max);
        rt.SetPivot(e.pivot);
        rt.SetAnchoredPosition(e.position);
        rt.SetSizeDelta(e.size);
        bar.SetRaycastTarget(false);
    }
}

}  // namespace

bool KeyboardNavigation::frameShown() const {
    const GameObject* f = frame_.Get();
    return f && f->activeSelf();
}

void KeyboardNavigation::Process() {
    // A pointer press ends keyboard play: the focus goes with the frame.
    if (Input::GetMouseButtonDown(0)) {
        showFrame_ = false;
        focus_ = nullptr;
    }
    // A text field being typed in owns Enter and the arrows.
    if (EventSystem* events = EventSystem::current())
        if (GameObject* selected = events->currentSelectedGameObject())
            if (const InputField* field = selected->GetComponent<InputField>(); field && field->isFocused()) {
                HideFrame();
                return;
            }

    const bool next = AnyDown({KeyCode::DownArrow, KeyCode::Tab}) || Input::GetButtonDown(GamepadButton::DPadDown);
    const bool previous = Input::GetKeyDown(KeyCode::UpArrow) || Input::GetButtonDown(GamepadButton::DPadUp);
    const bool submit = Input::GetKeyDown(KeyCode::Return) || Input::GetButtonDown(GamepadButton::A);
    // Escape is read on release, as the back key is, so one press is answered once.
    const bool back = Input::GetKeyUp(KeyCode::Escape) || Input::GetButtonDown(GamepadButton::B);

    if (!next && !previous && !submit && !back) {
        if (showFrame_) KeepFocus();
        DrawFrame();
        return;
    }
    if (Collect() == 0) {
        // Nothing to navigate (a run being played): every key stays the game's.
        HideFrame();
        return;
    }
    if (back) {
        for (GameObject* s : candidates_)
            if (const NavigationHint* hint = HintOf(*s); hint && hint->backsOut) {
                Input::Consume(KeyCode::Escape);
                Input::Consume(GamepadButton::B);
                Press(*s);
                showFrame_ = false;
                HideFrame();
                return;
            }
        if (!next && !previous && !submit) return;
    }

    const int n = static_cast<int>(candidates_.size());
    int at = IndexOfFocus();
    if (next || previous) {
        Input::Consume(KeyCode::DownArrow);
        Input::Consume(KeyCode::UpArrow);
        Input::Consume(KeyCode::Tab);
        Input::Consume(GamepadButton::DPadDown);
        Input::Consume(GamepadButton::DPadUp);
        // The first press shows where the focus is; later ones move it.
        if (at < 0) at = FirstFocusIndex();
        else if (showFrame_) at = (at + (next ? 1 : n - 1)) % n;
        FocusOn(at);
    }
    if (submit) {
        Input::Consume(KeyCode::Return);
        Input::Consume(GamepadButton::A);
        if (at < 0) at = FirstFocusIndex();
        FocusOn(at);
        Press(*candidates_[static_cast<std::size_t>(at)]);
        // The press may open or close screens; the next frame finds the focus anew.
        return;
    }
    DrawFrame();
}

std::size_t KeyboardNavigation::Collect() {
    candidates_.clear();
    rects_.clear();
    scrolls_.clear();
    bool listBuilt = false;
    const auto buildList = [&] {
        if (!listBuilt) list_.Build();
        listBuilt = true;
    };
    for (Selectable* s : Selectable::All()) {
        GameObject& object = s->gameObject();
        const NavigationHint* hint = HintOf(object);
        if (hint && hint->neverFocused) continue;
        if (!object.activeInHierarchy() || !s->IsInteractable()) continue;
        if (!GetHandler<IPointerClickHandler>(object)) continue;
        buildList();
        ScrollRect* scroll = ScrollOf(object);
        if (Reachable(object, scroll)) {
            candidates_.push_back(&object);
            rects_.push_back(RectTransform::Of(object)->worldRect());
            scrolls_.push_back(scroll);
        }
    }
    // A list with nothing to press is still read row by row.
    for (ScrollRect* scroll : ScrollRect::All()) {
        buildList();
        if (scroll->content() && ReachableView(*scroll)) AddScrollRows(*scroll);
    }
    // A scroll view's own come in their order at the place of the view.
    const auto placement = [&](std::size_t i) -> Rect {
        const RectTransform* view = scrolls_[i] ? scrolls_[i]->viewport() : nullptr;
        return view ? view->worldRect() : rects_[i];
    };
    std::vector<std::size_t> order(candidates_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (scrolls_[a] && scrolls_[a] == scrolls_[b]) return ReadsBefore(rects_[a], rects_[b]);
        return ReadsBefore(placement(a), placement(b));
    });
    std::vector<GameObject*> sorted;
    std::vector<Rect> sortedRects;
    std::vector<ScrollRect*> sortedScrolls;
    sorted.reserve(order.size());
    sortedRects.reserve(order.size());
    sortedScrolls.reserve(order.size());
    for (std::size_t i : order) {
        sorted.push_back(candidates_[i]);
        sortedRects.push_back(rects_[i]);
        sortedScrolls.push_back(scrolls_[i]);
    }
    candidates_.swap(sorted);
    rects_.swap(sortedRects);
    scrolls_.swap(sortedScrolls);
    return candidates_.size();
}

void KeyboardNavigation::AddScrollRows(ScrollRect& scroll) {
    for (Transform* child : scroll.content()->transform().children()) {
        GameObject& row = child->gameObject();
        // A row with buttons is reached through them.
        if (!row.activeInHierarchy() || row.GetComponentInChildren<Selectable>()) continue;
        const RectTransform* rt = RectTransform::Of(row);
        if (!rt) continue;
        GroupState group = EffectiveGroupState(row);
        if (group.alpha <= 0 || !group.blocksRaycasts) continue;
        candidates_.push_back(&row);
        rects_.push_back(rt->worldRect());
        scrolls_.push_back(&scroll);
    }
}

bool KeyboardNavigation::Reachable(GameObject& object, ScrollRect* scroll) {
    const RectTransform* rt = RectTransform::Of(object);
    if (!rt) return false;
    GroupState group = EffectiveGroupState(object);
    if (group.alpha <= 0 || !group.blocksRaycasts) return false;
    // Scrolled out of sight, it is still a scroll away from a finger.
    if (scroll) return ReachableView(*scroll);
    Vector2 centre = rt->worldRect().center();
    if (centre.x < 0 || centre.y < 0 || centre.x > static_cast<float>(Screen::width()) ||
        centre.y > static_cast<float>(Screen::height()))
        return false;
    // As a finger would: the top-most thing at the centre must be the button or a part of it.
    list_.Raycast(centre, hits_);
    return !hits_.empty() && hits_.front().gameObject->transform().IsChildOf(object.transform());
}

bool KeyboardNavigation::ReachableView(ScrollRect& scroll) {
    if (!scroll.isActiveAndEnabled()) return false;
    const RectTransform* view = scroll.viewport();
    if (!view) return false;
    GroupState group = EffectiveGroupState(scroll.gameObject());
    if (group.alpha <= 0 || !group.blocksRaycasts) return false;
    const Vector2 centre = view->worldRect().center();
    if (centre.x < 0 || centre.y < 0 || centre.x > static_cast<float>(Screen::width()) ||
        centre.y > static_cast<float>(Screen::height()))
        return false;
    // A finger that could drag the view: the top-most thing at its centre is a part of it.
    list_.Raycast(centre, hits_);
    return !hits_.empty() && hits_.front().gameObject->transform().IsChildOf(scroll.transform());
}

int KeyboardNavigation::IndexOfFocus() const {
    const GameObject* f = focus_.Get();
    if (!f) return -1;
    for (std::size_t i = 0; i < candidates_.size(); ++i)
        if (candidates_[i] == f) return static_cast<int>(i);
    return -1;
}

int KeyboardNavigation::FirstFocusIndex() const {
    for (std::size_t i = 0; i < candidates_.size(); ++i)
        if (const NavigationHint* hint = HintOf(*candidates_[i]); hint && hint->firstFocus) return static_cast<int>(i);
    return 0;
}

void KeyboardNavigation::KeepFocus() {
    GameObject* f = focus_.Get();
    if (f && f->activeInHierarchy()) {
        const Selectable* s = f->GetComponent<Selectable>();
        ScrollRect* scroll = ScrollOf(*f);
        const bool button = s && s->enabled() && s->IsInteractable();
        const bool row = !s && scroll && f->transform().parent() == &scroll->content()->transform();
        if (button || row) {
            list_.Build();
            if (Reachable(*f, scroll)) return;
        }
    }
    // The focused button went (its screen closed, a dialog covers it): the screen now up gets it.
    focus_ = nullptr;
    if (Collect() > 0) focus_ = candidates_[static_cast<std::size_t>(FirstFocusIndex())];
}

void KeyboardNavigation::FocusOn(int at) {
    const auto i = static_cast<std::size_t>(at);
    focus_ = candidates_[i];
    showFrame_ = true;
    if (ScrollRect* scroll = scrolls_[i])
        if (const RectTransform* rt = RectTransform::Of(*candidates_[i])) scroll->ScrollIntoView(*rt);
}

void KeyboardNavigation::Press(GameObject& target) {
    if (EventSystem* events = EventSystem::current()) events->SetSelectedGameObject(&target);
    IPointerClickHandler* handler = GetHandler<IPointerClickHandler>(target);
    if (!handler) return;
    PointerEventData e;
    if (const RectTransform* rt = RectTransform::Of(target)) e.position = e.pressPosition = rt->worldRect().center();
    e.pointerPress = target;
    e.rawPress = target;
    e.eligibleForClick = true;
    handler->OnPointerClick(e);
}

void KeyboardNavigation::HideFrame() {
    if (GameObject* f = frame_.Get(); f && f->activeSelf()) f->SetActive(false);
}

void KeyboardNavigation::DrawFrame() {
    GameObject* target = showFrame_ ? focus_.Get() : nullptr;
    const RectTransform* targetRect = target ? RectTransform::Of(*target) : nullptr;
    if (!targetRect) {
        HideFrame();
        return;
    }
    if (!frame_) {
        // Made in the scene that needs it; a scene load takes it away with the rest.
        Canvas& canvas = UIFactory::CreateCanvas("FocusCanvas", kFrameSortingOrder);
        GameObject& frame = UIFactory::CreateUIObject("FocusFrame", &canvas.transform());
        Band(&frame.transform(), 0, kDark, kDarkColor);
        Band(&frame.transform(), kDark, kBright, kBrightColor);
        Band(&frame.transform(), kDark + kBright, kDark, kDarkColor);
        frame_ = frame;
    }
    GameObject& frame = *frame_;
    if (!frame.activeSelf()) frame.SetActive(true);
    Canvas* canvas = Canvas::RootCanvasOf(frame);
    const float s = canvas ? canvas->scaleFactor() : 1;
    const float pad = kGap + kBright + 2 * kDark;
    Rect r = targetRect->worldRect();
    RectTransform& rt = *RectTransform::Of(frame);
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetAnchoredPosition({r.x / s - pad, r.y / s - pad});
    rt.SetSizeDelta({r.width / s + 2 * pad, r.height / s + 2 * pad});
}

}  // namespace zorvik
