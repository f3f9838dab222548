#pragma once
// EventSystem: turns the primary pointer into UI events each frame, before the
// game's Update: press, release and click (release over the object that took
// the press, with no drag in between), and drags past a small threshold, which
// go to the nearest drag handler and cancel the press's click. It also keeps
// the selected object (the last pressed selectable) and the hovered object.

#include <cstdint>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/CanvasRenderList.h"
#include "platform/ui/KeyboardNavigation.h"
#include "platform/ui/PointerEvents.h"

namespace zorvik {

class EventSystem {
public:
    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The event system of the running engine (null when none).
    static EventSystem* current() { return current_; }

    // Reads Input and dispatches, the pointer first and then the menu keys; called once per frame.
    void Process();
    const KeyboardNavigation& navigation() const { return navigation_; }

    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* object);
    // Whether the pointer was over any UI graphic at the last processing.
    bool IsPointerOverGameObject() const { return hovered_ != nullptr; }
    GameObject* hoveredGameObject() const { return hovered_.Get(); }
    // Whether `object` or one of its descendants is under the pointer / holds the press.
    bool IsHovering(const GameObject& object) const;
    bool IsPressing(const GameObject& object) const;

    // Pixels the pointer must travel before a press becomes a drag.
    float dragThreshold() const { return dragThreshold_; }
    // Hit tests of the pointer made so far (each lays out what is marked), for tests and benchmarks.
    std::uint64_t hitTests() const { return hitTests_; }
    void SetDragThreshold(float px) { dragThreshold_ = px; }

private:
    GameObject* TopHit(Vector2 screen);
    void Press(Vector2 pos);
    void Move(Vector2 pos);
    void Release(Vector2 pos);

    CanvasRenderList list_;
    std::vector<RaycastResult> hits_;
    PointerEventData pointer_;
    bool pressed_ = false;
    Vector2 lastPosition_;
    // What the last hit test saw; the hover is found again when any of it changes.
    bool hoverKnown_ = false;
    std::uint64_t seenChanges_ = 0;
    int seenWidth_ = 0, seenHeight_ = 0;
    std::uint64_t hitTests_ = 0;
    Ref<GameObject> selected_;
    Ref<GameObject> hovered_;
    float dragThreshold_ = 10;
    KeyboardNavigation navigation_;
    EventSystem* previous_ = nullptr;

    static inline EventSystem* current_ = nullptr;
};

}  // namespace zorvik
