#pragma once
// Ref<T>: a weak, copyable handle to a scene object or component. It tests false
// once its target is destroyed, so it is safe to keep across frames and in pools.

#include <type_traits>

#include "platform/core/Object.h"

namespace zorvik {

template <class T>
class Ref {
public:
    constexpr Ref() = default;
    constexpr Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->Handle() : ObjectHandle{}) {}
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : handle_(other.Handle()) {}

    T* Get() const { return static_cast<T*>(Object::Resolve(handle_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Object::Resolve(handle_) != nullptr; }

    ObjectHandle Handle() const { return handle_; }
    void Reset() { handle_ = {}; }

    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    ObjectHandle handle_;
};

}  // namespace zorvik
