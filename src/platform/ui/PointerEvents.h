#pragma once
// Pointer events delivered to UI components. A component takes part by
// deriving from the handler interfaces it needs; the event system finds the
// handler on the object under the pointer or the nearest ancestor that has one.

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace zorvik {

struct PointerEventData {
    Vector2 position;          // screen pixels, origin bottom left
    Vector2 pressPosition;
    Vector2 delta;             // movement since the last frame
    bool dragging = false;
    bool eligibleForClick = false;
    Ref<GameObject> pointerPress;   // the object that took the press
    Ref<GameObject> pointerDrag;    // the object that takes drags
    Ref<GameObject> rawPress;       // what was hit at the press
};

class IPointerDownHandler {
public:
    virtual void OnPointerDown(PointerEventData& e) = 0;
protected:
    ~IPointerDownHandler() = default;
};
class IPointerUpHandler {
public:
    virtual void OnPointerUp(PointerEventData& e) = 0;
protected:
    ~IPointerUpHandler() = default;
};
class IPointerClickHandler {
public:
    virtual void OnPointerClick(PointerEventData& e) = 0;
protected:
    ~IPointerClickHandler() = default;
};
// Sent at the press to the object that would take a drag (stops inertia, for one).
class IInitializePotentialDragHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
protected:
    ~IInitializePotentialDragHandler() = default;
};
class IBeginDragHandler {
public:
    virtual void OnBeginDrag(PointerEventData& e) = 0;
protected:
    ~IBeginDragHandler() = default;
};
class IDragHandler {
public:
    virtual void OnDrag(PointerEventData& e) = 0;
protected:
    ~IDragHandler() = default;
};
class IEndDragHandler {
public:
    virtual void OnEndDrag(PointerEventData& e) = 0;
protected:
    ~IEndDragHandler() = default;
};
class ISelectHandler {
public:
    virtual void OnSelect() = 0;
protected:
    ~ISelectHandler() = default;
};
class IDeselectHandler {
public:
    virtual void OnDeselect() = 0;
protected:
    ~IDeselectHandler() = default;
};
// Called every frame on the selected object, before the game's Update (text entry).
class IUpdateSelectedHandler {
public:
    virtual void OnUpdateSelected() = 0;
protected:
    ~IUpdateSelectedHandler() = default;
};

// The handler of type H on `object` itself, if it is live.
template <class H>
H* GetHandler(const GameObject& object) {
    if (!object.activeInHierarchy()) return nullptr;
    for (const auto& c : object.components()) {
        H* h = ComponentCast<H>(c.get());
        if (!h) continue;
        if (auto* b = ComponentCast<Behaviour>(c.get()); b && !b->isActiveAndEnabled()) continue;
        return h;
    }
    return nullptr;
}
// The nearest object from `object` upwards that has a handler of type H.
template <class H>
GameObject* FindHandlerObject(GameObject* object) {
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
        if (GetHandler<H>(t->gameObject())) return &t->gameObject();
    return nullptr;
}

}  // namespace zorvik
