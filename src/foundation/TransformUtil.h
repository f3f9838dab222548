#pragma once
// Creating and finding objects in the scene hierarchy, and transform setters.
//
// Searches walk children in index order, depth first: a child is tested, then
// its own children, before its next sibling. `depth` counts levels below the
// parent (0: direct children only); the forms without it search every level.
// A candidate is a child that carries a T and passes the predicate; inactive
// children are walked too.

#include <concepts>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace zorvik {

class TransformUtil {
public:
    template <class T>
    using Predicate = std::function<bool(T&)>;

    static constexpr int kAllLevels = std::numeric_limits<int>::max();

    // True only while CreateChild is instantiating a template, so code run
    // during that instantiation can tell.
    static bool instantiating() { return instantiating_; }

    // ---- Finding children ----
    template <class T> static T* FindChild(const Transform& parent) { return FindChild<T>(parent, {}, kAllLevels); }
    template <class T> static T* FindChild(const Transform& parent, int depth) { return FindChild<T>(parent, {}, depth); }
    template <class T> static T* FindChild(const Transform& parent, const Predicate<T>& predicate) {
        return FindChild<T>(parent, predicate, kAllLevels);
    }
    template <class T> static T* FindChild(const Transform& parent, const Predicate<T>& predicate, int depth);
    template <class T> static T* FindChildWithName(const Transform& parent, std::string_view name) {
        return FindChild<T>(parent, [name](T& c) { return c.gameObject().name() == name; }, kAllLevels);
    }

    template <class T> static std::vector<T*> FindChildren(const Transform& parent) {
        std::vector<T*> out;
        FindChildren<T>(parent, {}, kAllLevels, out);
        return out;
    }
    template <class T> static std::vector<T*> FindChildren(const Transform& parent, const Predicate<T>& predicate) {
        std::vector<T*> out;
        FindChildren<T>(parent, predicate, kAllLevels, out);
        return out;
    }
    template <class T>
    static std::vector<T*> FindChildren(const Transform& parent, const Predicate<T>& predicate, int depth) {
        std::vector<T*> out;
        FindChildren<T>(parent, predicate, depth, out);
        return out;
    }
    template <class T> static void FindChildren(const Transform& parent, std::vector<T*>& output) {
        FindChildren<T>(parent, {}, kAllLevels, output);
    }
    template <class T>
    static void FindChildren(const Transform& parent, const Predicate<T>& predicate, std::vector<T*>& output) {
        FindChildren<T>(parent, predicate, kAllLevels, output);
    }
    template <class T>
    static void FindChildren(const Transform& parent, const Predicate<T>& predicate, int depth, std::vector<T*>& output);

    // ---- Finding ancestors: from t's parent up through at most depth + 1 of them ----
    template <class T> static T* FindParent(const Transform& t) { return FindParent<T>(t, kAllLevels, {}); }
    template <class T> static T* FindParent(const Transform& t, int depth) { return FindParent<T>(t, depth, {}); }
    template <class T> static T* FindParent(const Transform& t, const Predicate<T>& predicate) {
        return FindParent<T>(t, kAllLevels, predicate);
    }
    template <class T> static T* FindParent(const Transform& t, int depth, const Predicate<T>& predicate);

    // ---- Creating children (a null parent makes a root of the active scene) ----
    // An empty object at the parent's origin with unit scale.
    static GameObject& CreateChild(Transform* parent, std::string name);
    // An instance of the template, named `name`.
    static GameObject& CreateChild(Transform* parent, std::string name, const GameObject& original);
    // A new object (deactivated first when `disabled`, so its T wakes only when
    // activated) with no local rotation, unit scale, at the parent's origin; its T.
    template <class T>
        requires std::derived_from<T, Component>
    static T& CreateChild(Transform* parent, std::string name, bool disabled);
    // An instance of the template's object; the instance's matching component.
    template <class T>
        requires std::derived_from<T, Component>
    static T& CreateChild(Transform* parent, std::string name, const T& original);

    // A direct child of `parent` carrying a T and named `name` (with a null
    // parent, such a root object), created when missing.
    template <class T>
        requires std::derived_from<T, Component>
    static T& GetOrCreateChild(Transform* parent, std::string_view name);
    template <class T>
        requires std::derived_from<T, Component>
    static T& GetOrCreateChild(Transform* parent, std::string_view name, const T& original);

    // ---- Setters. In the editor (not playing) an approximately equal value is
    // not written, so unchanged objects are not marked modified. ----
    static void SetLocalScale(Transform& transform, float scale);
    static void SetLocalScale(Transform& transform, float x, float y, float z);
    static void SetLocalScale(Transform& transform, Vector3 localScale);
    static void SetPosition(Transform& transform, Vector3 position);
    static void SetLocalPosition(Transform& transform, Vector3 localPosition);
    static void SetLocalEulerAngles(Transform& transform, Vector3 localEulerAngles);
    static void SetRotation(Transform& transform, Quaternion rotation);
    static void SetLocalRotation(Transform& transform, Quaternion localRotation);

private:
    template <class T>
    static T* FindFirst(const Transform& parent, const Predicate<T>& predicate, int depth);
    template <class T>
    static void Collect(const Transform& parent, const Predicate<T>& predicate, int depth, std::vector<T*>& output);
    template <class T>
    static T* FindDirect(Transform* parent, std::string_view name);
    static std::size_t ComponentIndex(const Component& component);

    static inline bool instantiating_ = false;
};

// ---- Implementation ----------------------------------------------------------

template <class T>
T* TransformUtil::FindFirst(const Transform& parent, const Predicate<T>& predicate, int depth) {
    for (Transform* child : parent.children()) {
        T* c = child->gameObject().GetComponent<T>();
        if (c && (!predicate || predicate(*c))) return c;
        if (depth > 0)
            if (T* deeper = FindFirst<T>(*child, predicate, depth - 1)) return deeper;
    }
    return nullptr;
}

template <class T>
void TransformUtil::Collect(const Transform& parent, const Predicate<T>& predicate, int depth, std::vector<T*>& output) {
    for (Transform* child : parent.children()) {
        T* c = child->gameObject().GetComponent<T>();
        if (c && (!predicate || predicate(*c))) output.push_back(c);
        if (depth > 0) Collect<T>(*child, predicate, depth - 1, output);
    }
}

template <class T>
T* TransformUtil::FindChild(const Transform& parent, const Predicate<T>& predicate, int depth) {
    return FindFirst<T>(parent, predicate, depth);
}

template <class T>
void TransformUtil::FindChildren(const Transform& parent, const Predicate<T>& predicate, int depth,
                                 std::vector<T*>& output) {
    Collect<T>(parent, predicate, depth, output);
}

template <class T>
T* TransformUtil::FindParent(const Transform& t, int depth, const Predicate<T>& predicate) {
    // depth + 1 ancestors; the all-levels form never runs out.
    long long left = static_cast<long long>(depth) + 1;
    for (Transform* p = t.parent(); p && left > 0; p = p->parent(), --left) {
        T* c = p->gameObject().GetComponent<T>();
        if (c && (!predicate || predicate(*c))) return c;
    }
    return nullptr;
}

template <class T>
    requires std::derived_from<T, Component>
T& TransformUtil::CreateChild(Transform* parent, std::string name, bool disabled) {
    GameObject& go = GameObject::Create(std::move(name), parent);
    if (disabled) go.SetActive(false);
    Transform& t = go.transform();
    t.SetLocalRotation(Quaternion::identity());
    t.SetLocalScale(Vector3::one());
    t.SetLocalPosition(Vector3::zero());
    if (T* existing = go.GetComponent<T>()) return *existing;
    return go.AddComponent<T>();
}

template <class T>
    requires std::derived_from<T, Component>
T& TransformUtil::CreateChild(Transform* parent, std::string name, const T& original) {
    const std::size_t index = ComponentIndex(original);
    GameObject& copy = CreateChild(parent, std::move(name), original.gameObject());
    return *static_cast<T*>(copy.components()[index].get());
}

template <class T>
T* TransformUtil::FindDirect(Transform* parent, std::string_view name) {
    if (parent) {
        for (Transform* child : parent->children())
            if (child->gameObject().name() == name)
                if (T* c = child->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    World& world = World::Current();
    for (Scene* scene : {&world.activeScene(), &world.persistentScene()})
        for (GameObject* root : scene->GetRootGameObjects())
            if (root->name() == name)
                if (T* c = root->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
    requires std::derived_from<T, Component>
T& TransformUtil::GetOrCreateChild(Transform* parent, std::string_view name) {
    if (T* found = FindDirect<T>(parent, name)) return *found;
    return CreateChild<T>(parent, std::string(name), false);
}

template <class T>
    requires std::derived_from<T, Component>
T& TransformUtil::GetOrCreateChild(Transform* parent, std::string_view name, const T& original) {
    if (T* found = FindDirect<T>(parent, name)) return *found;
    return CreateChild<T>(parent, std::string(name), original);
}

}  // namespace zorvik
