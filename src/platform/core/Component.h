#pragma once
// Component: something attached to a GameObject. Every concrete component type
// declares ZV_COMPONENT(Type) in its body, which gives it a name, a deep copy
// for Instantiate and, for behaviours, the list of per-frame calls it overrides.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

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
    Component() = default;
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
    virtual unsigned TickMask() const { return kTickNone; }

protected:
    // Called when the component joins an object, before any lifecycle call; for
    // engine components that register with a system.
    virtual void OnAttached() {}
    // Called just before the component is destroyed, after any OnDestroy.
    virtual void OnDetached() {}

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
};

}  // namespace zorvik

// Declares the boilerplate every concrete component type needs.
#define ZV_COMPONENT(Type)                                                                      \
public:                                                                                         \
    static constexpr const char* kTypeName = #Type;                                             \
    const char* TypeName() const override { return kTypeName; }                                 \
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

// A behaviour that does not override a call still names the base's function.
#define ZV_TICK_BIT_(Fn, Bit) \
    (std::is_same_v<decltype(&Self_::Fn), void (::zorvik::Behaviour::*)()> ? 0u : static_cast<unsigned>(Bit))
