/*
 * Polls the mouse once per frame and turns it into handler calls on game objects. Process
 * refreshes the hovered object when something may have changed it, runs the press, move and
 * release steps in that order, then keyboard navigation and the selected object's update. The
 * three pointer steps share one PointerEventData, filled at the press, which names the object
 * holding the press and the one taking the drag. Press and Release both rely on the hover found
 * earlier in the same frame instead of testing again.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"

namespace zorvik {

namespace {
// Walks up the parents from `inner`, itself included; a null `inner` is below nothing.
bool IsSelfOrBelow(const GameObject* inner, const GameObject& outer) {
    for (const Transform* t = inner ? &inner->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &outer) return true;
    return false;
}
// The target and its handler are looked up at the moment of the call, so a null target or one
// without an H is skipped.
template <class H, class F>
void Send(const Ref<GameObject>& target, F&& f) {
    if (GameObject* go = target.Get())
        if (H* h = GetHandler<H>(*go)) f(*h);
}
}  // namespace

// Systems nest: the newest is current and its destructor brings back the one before, so they must
// be destroyed in reverse order of creation.
EventSystem::EventSystem() : previous_(current_) { current_ = this; }
EventSystem::~EventSystem() {
    if (current_ == this) current_ = previous_;
}

bool EventSystem::IsHovering(const GameObject& object) const { return IsSelfOrBelow(hovered_.Get(), object); }
bool EventSystem::IsPressing(const GameObject& object) const {
    return pressed_ && pointer_.pointerPress.Get() == &object;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    if (selected_.Get() == object) return;
    Ref<GameObject> old = selected_;
    // Stored before either call, so OnDeselect already sees the new selection through
    // currentSelectedGameObject().
    selected_ = object;
    Send<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    Send<ISelectHandler>(selected_, [](ISelectHandler& h) { h.OnSelect(); });
}

GameObject* EventSystem::TopHit(Vector2 screen) {
    list_.Build();
    list_.Raycast(screen, hits_);
    return hits_.empty() ? nullptr : hits_.front().gameObject;
}

void EventSystem::Process() {
    Vector3 m = Input::mousePosition();
    Vector2 pos{m.x, m.y};
    const bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0);
    // The tree may move under a still pointer, but every such move marks a canvas: with
    // no pointer event and no change of any canvas or of the screen, the last hover holds.
    if (down || up || pressed_ || !hoverKnown_ || !(pos == lastPosition_) || Canvas::changeCount() != seenChanges_ ||
        Screen::width() != seenWidth_ || Screen::height() != seenHeight_) {
        hovered_ = TopHit(pos);
        ++hitTests_;
        hoverKnown_ = true;
        // Read after the hit test, so changes counted while the list was being built do not force
        // another test next frame.
        seenChanges_ = Canvas::changeCount();
        seenWidth_ = Screen::width();
        seenHeight_ = Screen::height();
    }
    // A click shorter than a frame sets `down` and `up` together; this order still delivers the
    // press before its release.
    if (down) Press(pos);
    if (pressed_) Move(pos);
    if (up && pressed_) Release(pos);
    lastPosition_ = pos;
    // The menu keys before the selected object's turn: a text field that takes Enter
    // this frame ends its edit there, and the navigation must not read that Enter again.
    navigation_.Process();
    Send<IUpdateSelectedHandler>(selected_, [](IUpdateSelectedHandler& h) { h.OnUpdateSelected(); });
}

void EventSystem::Press(Vector2 pos) {
    if (pressed_) Release(pos);  // a lost release: close the old press first
    pressed_ = true;
    // Starting from fresh data drops the drag state and targets of the previous press.
    pointer_ = PointerEventData{};
    pointer_.position = pointer_.pressPosition = pos;
    pointer_.eligibleForClick = true;
    GameObject* hit = hovered_.Get();
    pointer_.rawPress = hit;

    GameObject* downObj = FindHandlerObject<IPointerDownHandler>(hit);
    GameObject* clickObj = FindHandlerObject<IPointerClickHandler>(hit);
    // The nearest click handler holds the press only when no down handler is found.
    pointer_.pointerPress = downObj ? downObj : clickObj;
    pointer_.pointerDrag = FindHandlerObject<IDragHandler>(hit);

    // The press selects the nearest selectable, or clears the selection.
    SetSelectedGameObject(FindHandlerObject<ISelectHandler>(hit));

    // Comes after the selection change, so a handler that selects something else here has the last
    // word.
    Send<IPointerDownHandler>(pointer_.pointerPress, [&](IPointerDownHandler& h) { h.OnPointerDown(pointer_); });
    Send<IInitializePotentialDragHandler>(pointer_.pointerDrag,
                                          [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(pointer_); });
}

void EventSystem::Move(Vector2 pos) {
    pointer_.delta = pos - pointer_.position;
    pointer_.position = pos;
    // Distance is measured from the press, so slow movement adds up; with the default threshold of
    // 10, an offset of (6, 8) gives 100 >= 100 and starts the drag.
    if (!pointer_.dragging && pointer_.pointerDrag &&
        (pos - pointer_.pressPosition).SqrMagnitude() >= dragThreshold_ * dragThreshold_) {
        pointer_.dragging = true;
        Send<IBeginDragHandler>(pointer_.pointerDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(pointer_); });
        // An object that takes both press and drag keeps the press: its OnPointerUp waits for the
        // release, and a click can still follow.
        if (pointer_.pointerPress.Get() != pointer_.pointerDrag.Get()) {
            Send<IPointerUpHandler>(pointer_.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
            pointer_.eligibleForClick = false;
            // Cleared once OnPointerUp has been sent, so Release does not send it a second time.
            pointer_.pointerPress = nullptr;
        }
    }
    if (pointer_.dragging && !(pointer_.delta == Vector2{0, 0}))
        Send<IDragHandler>(pointer_.pointerDrag, [&](IDragHandler& h) { h.OnDrag(pointer_); });
}

void EventSystem::Release(Vector2 pos) {
    pointer_.position = pos;
    Send<IPointerUpHandler>(pointer_.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
    // Searching upward from the hovered object lets a release over a child of the pressed object
    // count as a click on it.
    GameObject* under = FindHandlerObject<IPointerClickHandler>(hovered_.Get());
    if (pointer_.eligibleForClick && under && under == pointer_.pointerPress.Get())
        Send<IPointerClickHandler>(pointer_.pointerPress, [&](IPointerClickHandler& h) { h.OnPointerClick(pointer_); });
    if (pointer_.dragging)
        Send<IEndDragHandler>(pointer_.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(pointer_); });
    // The press state is cleared last, so the up, click and end-drag handlers still see the press
    // data.
    pressed_ = false;
    pointer_.dragging = false;
    pointer_.pointerPress = nullptr;
    pointer_.pointerDrag = nullptr;
}

}  // namespace zorvik
