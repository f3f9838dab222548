#pragma once
// GameObject: a named node of a scene with a Transform and components.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace zorvik {

class RectTransform;
class Scene;

class GameObject final : public Object {
public:
    // A new active object in the active scene (or under `parent`, in its scene).
    static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);
    // Finds an active object by name, or by a path from a root ("Canvas/Panel/Button").
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    ~GameObject() override;

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    // Destroy() has been asked for; the object goes at the end of the frame.
    bool isBeingDestroyed() const { return pendingDestroy_; }
    // Kept up to date by SetActive and re-parenting: renderers and lookups ask it often.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    template <class T>
    T& AddComponent() {
        // Type lookups trust a component's id to be its most derived class's.
        static_assert(std::is_same_v<typename T::ZvComponentSelf_, T>, "the component class needs ZV_COMPONENT(ItsName)");
        auto c = std::make_unique<T>();
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        GetComponents<T>(out);
        for (Transform* child : transform_->children())
            child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (Transform* t = transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the method exposed under `method` on every behaviour of this object.
    // Returns whether any received it.
    bool SendMessage(std::string_view method);
    // The same on this object and all its active descendants.
    bool BroadcastMessage(std::string_view method);

private:
    friend class World;
    friend class Scene;
    friend class Component;
    friend class Transform;
    friend class RectTransform;
    GameObject(std::string name, Scene* scene);
    void OnParentChanged(bool wasActiveInHierarchy);
    // Recomputes the cached flag from activeSelf_ and the parent's, and the
    // subtree's when it changed.
    void RefreshActiveInHierarchy();
    void Attach(std::unique_ptr<Component> component);

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool pendingDestroy_ = false;
    // How many of the components hear of activation changes (Component::HearActivation).
    std::uint16_t activationHearers_ = 0;
    std::size_t sceneIndex_ = 0;
    // Kept by the RectTransform as it comes and goes: every UI pass asks for it at every node.
    RectTransform* rectTransform_ = nullptr;
};

// `o` as a GameObject or a component of type T, or null (also for null).
template <class T>
T* ObjectCast(Object* o) {
    if constexpr (std::is_same_v<T, GameObject>) {
        return o && o->kind() == Object::Kind::GameObject ? static_cast<GameObject*>(o) : nullptr;
    } else {
        return o && o->kind() == Object::Kind::Component ? ComponentCast<T>(static_cast<Component*>(o)) : nullptr;
    }
}

template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }

}  // namespace zorvik
