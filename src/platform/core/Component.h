#pragma once
// Component: something attached to a GameObject. Every concrete component type
// declares ZV_COMPONENT(Type) in its body, which gives it a name, a type id for
// lookups, a deep copy for Instantiate and, for behaviours, the list of per-frame
// calls it overrides.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/ComponentType.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace zorvik {

class GameObject;
class Transform;
class Behaviour;

// Which per-frame calls a behaviour takes part in; only overridden calls are ticked.
enum TickFlags : unsigned {
    kTickNone = 0,
    kTickUpdate = 1u << 0,
    kTickFixedUpdate = 1u << 1,
    kTickLateUpdate = 1u << 2,
};

class Component : public Object {
public:
    Component() { kind_ = Kind::Component; }
    Component(const Component& other) : Object(other) {}
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    virtual std::unique_ptr<Component> Clone() const = 0;
    virtual const char* TypeName() const = 0;
    virtual ComponentTypeId TypeId() const = 0;
    // The concrete type's id, kept from attachment on so lookups need no virtual call.
    ComponentTypeId componentType() const { return componentType_; }
    virtual unsigned TickMask() const { return kTickNone; }

protected:
    // Called when the component joins an object, before any lifecycle call; for
    // engine components that register with a system.
    virtual void OnAttached() {}
    // Called just before the component is destroyed, after any OnDestroy.
    virtual void OnDetached() {}
    // Called when the object's activeInHierarchy changed, for a component that asked
    // with HearActivation(true): a system can then keep its own list of the live ones
    // instead of asking every component every step.
    virtual void OnActiveInHierarchyChanged() {}
    // Each true must be matched by a false before the component goes.
    void HearActivation(bool on);

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    ComponentTypeId componentType_ = 0;
};

namespace detail {
// The first meeting of a concrete type and a query: one dynamic_cast decides the pair.
template <class T>
[[gnu::noinline]] T* FirstComponentCast(Component* c, ComponentTypeId type, ComponentTypeId query) {
    T* t = dynamic_cast<T*>(c);
    ComponentTypes::Store(type, query, t != nullptr);
    return t;
}
}  // namespace detail

// `c` as a T, or null: GetComponent's test, by type id. T may be a concrete component,
// a base of some (Behaviour, Collider, Graphic) or an interface implemented beside Component.
template <class T>
inline T* ComponentCast(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        using Kinship = ComponentTypes::Kinship;
        const ComponentTypeId query = ComponentTypes::Of<T>();
        const ComponentTypeId type = c->componentType() ? c->componentType() : c->TypeId();
        if constexpr (std::is_base_of_v<Component, T>) {
            if (type == query) return static_cast<T*>(c);
            if constexpr (std::is_final_v<T>) return nullptr;
        }
        const Kinship kinship = ComponentTypes::Lookup(type, query);
        if (kinship == Kinship::No) return nullptr;
        if constexpr (std::is_base_of_v<Component, T>) {
            if (kinship == Kinship::Yes) return static_cast<T*>(c);
        }
        // An interface beside Component needs a cross-cast whenever the answer is yes.
        return detail::FirstComponentCast<T>(c, type, query);
    }
}
template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<T>(const_cast<Component*>(c));
}

}  // namespace zorvik

// Declares the boilerplate every concrete component type needs.
#define ZV_COMPONENT(Type)                                                                      \
public:                                                                                         \
    static constexpr const char* kTypeName = #Type;                                             \
    /* Lets AddComponent check that the class it makes declared its own id. */                  \
    using ZvComponentSelf_ = Type;                                                              \
    const char* TypeName() const override { return kTypeName; }                                 \
    ::zorvik::ComponentTypeId TypeId() const override { return ::zorvik::ComponentTypes::Of<Type>(); } \
    std::unique_ptr<::zorvik::Component> Clone() const override { return std::make_unique<Type>(*this); } \
    unsigned TickMask() const override {                                                        \
        /* A generic lambda keeps the class's access and lets the tests depend on the type. */  \
        return [](const auto* self) -> unsigned {                                               \
            using Self_ = std::remove_cv_t<std::remove_pointer_t<decltype(self)>>;             \
            if constexpr (std::is_base_of_v<::zorvik::Behaviour, Self_>) {                      \
                return ZV_TICK_BIT_(Update, ::zorvik::kTickUpdate) |                            \
                       ZV_TICK_BIT_(FixedUpdate, ::zorvik::kTickFixedUpdate) |                  \
                       ZV_TICK_BIT_(LateUpdate, ::zorvik::kTickLateUpdate);                     \
            } else {                                                                            \
                return ::zorvik::kTickNone;                                                     \
            }                                                                                   \
        }(this);                                                                                \
    }                                                                                           \
                                                                                                \
private:

// A behaviour that does not override a call still names the base's function; one whose
// function of that name takes arguments (an animator's Update(dt), driven by its own
// module) hides the base's and is no tick either.
#define ZV_TICK_BIT_(Fn, Bit)                                                                   \
    (requires { static_cast<void (Self_::*)()>(&Self_::Fn); } &&                               \
             !std::is_same_v<decltype(&Self_::Fn), void (::zorvik::Behaviour::*)()>             \
         ? static_cast<unsigned>(Bit)                                                           \
         : 0u)
