#pragma once
// ObjectFinderHelper: a serialisable description of how to find a scene object
// (by path, tag, type or a direct reference) and fetch one of its components.
// Every miss is logged at error level with the asking object as context.
//
// Types are named as the engine names components (their ZV_COMPONENT name) in
// the module "zorvik", the only code module the game has.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace zorvik {

class ObjectFinderHelper {
public:
    enum class Method : std::int32_t { ByPath = 1, ByTag = 2, ByType = 4, ByReference = 8 };

    // The module every component type of the game is defined in.
    static constexpr const char* kAssemblyName = "zorvik";

    Method chosenMethod = Method::ByType;
    std::string path;
    std::string tag;
    Ref<GameObject> reference;
    std::string typeString;  // the component type to fetch, as the engine names it
    std::string assembly;    // the module that defines it

    ObjectFinderHelper() = default;
    // Describes a search for components of type C.
    template <class C>
    ObjectFinderHelper(std::type_identity<C>, std::string defaultPath, std::string defaultTag, Method defaultMethod)
        : chosenMethod(defaultMethod),
          path(std::move(defaultPath)),
          tag(std::move(defaultTag)),
          typeString(C::kTypeName),
          assembly(kAssemblyName) {}

    // The T found by chosenMethod, or null (logged). `parent` is the object that
    // asks; it is the context of every message. Throws std::out_of_range for a
    // chosenMethod that is not exactly one of the four methods.
    template <class T>
    T* Lookup(const Object* parent) const;

private:
    template <class T>
    T* GetComponent(GameObject* go) const;
    // The type name typeString resolves to in `assembly`, or nothing.
    std::optional<std::string_view> GetType() const;
};

template <class T>
T* ObjectFinderHelper::Lookup(const Object* parent) const {
    switch (chosenMethod) {
        case Method::ByPath: {
            if (GameObject* go = GameObject::Find(path)) return GetComponent<T>(go);
            Debug::LogError("Cannot find object on path " + path, parent);
            return nullptr;
        }
        case Method::ByTag: {
            if (GameObject* go = GameObject::FindWithTag(tag)) return GetComponent<T>(go);
            Debug::LogError("Cannot find object by tag " + tag, parent);
            return nullptr;
        }
        case Method::ByType: {
            std::optional<std::string_view> type = GetType();
            Component* found = type ? FindObjectOfTypeName(*type) : nullptr;
            if (!found) {
                Debug::LogError("Cannot find object of type " + typeString, parent);
                return nullptr;
            }
            return dynamic_cast<T*>(found);
        }
        case Method::ByReference: return GetComponent<T>(reference.Get());
    }
    throw std::out_of_range("chosenMethod: " + std::to_string(static_cast<std::int32_t>(chosenMethod)) +
                            " is not one of ByPath, ByTag, ByType, ByReference");
}

template <class T>
T* ObjectFinderHelper::GetComponent(GameObject* go) const {
    // An unset or destroyed reference has no components either.
    T* found = go ? go->GetComponent<T>() : nullptr;
    if (!found)
        Debug::LogError("Cannot find component " + typeString + " on " + (go ? go->name() : std::string("null")), go);
    return found;
}

}  // namespace zorvik
