#pragma once
// CopiedRef: keeps a widget's reference to a part of its own object tree right
// across Instantiate. A copied component still refers into the template it was
// copied from (a part may be a component or an object); at copy time we note where the target sits relative to the
// source object (so many steps up, then a path of names down) and, once the
// copy is in place, follow the same route from the copy. References that leave
// the copied tree (a shared toggle group in the scene) stay as they are.

#include <string>
#include <type_traits>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace zorvik {

struct TreeRoute {
    int up = -1;        // -1: no route (no target, or no common ancestor)
    std::string down;   // names joined by '/', empty for the ancestor itself

    static TreeRoute Between(const GameObject& from, const GameObject* to);
    GameObject* Follow(const GameObject& from) const;
    bool valid() const { return up >= 0; }
};

template <class T>
class CopiedRef {
public:
    CopiedRef() = default;
    CopiedRef(const CopiedRef& other) : ref_(other.ref_) {}
    CopiedRef& operator=(T* target) {
        ref_ = target;
        route_ = {};
        return *this;
    }
    CopiedRef& operator=(T& target) { return *this = &target; }

    T* Get() const { return ref_.Get(); }
    T* operator->() const { return ref_.Get(); }
    explicit operator bool() const { return static_cast<bool>(ref_); }

    // Called from the owning component's copy constructor, with the source's object.
    void NoteCopiedFrom(const GameObject& sourceOwner) {
        T* t = ref_.Get();
        if constexpr (std::is_same_v<T, GameObject>)
            route_ = TreeRoute::Between(sourceOwner, t);
        else
            route_ = TreeRoute::Between(sourceOwner, t ? &static_cast<Component*>(t)->gameObject() : nullptr);
    }
    // Called once the copy is attached (Awake): re-aims at the copy's own part.
    void Rebind(const GameObject& owner) {
        if (!route_.valid()) return;
        if (GameObject* g = route_.Follow(owner)) {
            if constexpr (std::is_same_v<T, GameObject>)
                ref_ = g;
            else if (T* t = g->GetComponent<T>())
                ref_ = t;
        }
        route_ = {};
    }

private:
    Ref<T> ref_;
    TreeRoute route_;
};

}  // namespace zorvik
