#pragma once
// Calling a method by its name with arguments chosen at run time.
//
// C++ has no reflection, so a type makes a method callable this way by
// registering it once: MemberMethods::Register("SetScore", &ScoreBoard::SetScore).
// Parameters may be bool, int, float, double or std::string, taken by value,
// by const reference, or by non-const reference (an output parameter). A call
// picks the registered method with that name, on the object's type or a base
// of it, whose parameter types equal the arguments' run-time types and whose
// output parameters are exactly the arguments marked as output. Output values
// are written back into the caller's arguments.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Object.h"

namespace zorvik {

using MemberValue = std::variant<std::monostate, bool, int, float, double, std::string>;

class MemberMethods {
public:
    template <class T, class R, class... A>
    static void Register(std::string_view name, R (T::*method)(A...));

    // The method's result (monostate for void), or nullopt when no registered
    // method matches. An output argument left as monostate takes any type and
    // starts from that type's default value.
    static std::optional<MemberValue> Invoke(Object& target, std::string_view name, std::span<MemberValue> args,
                                             std::span<const bool> isOut);

private:
    template <class V>
    static constexpr std::size_t IndexOf() {
        using D = std::remove_cvref_t<V>;
        if constexpr (std::is_same_v<D, bool>) return 1;
        else if constexpr (std::is_same_v<D, int>) return 2;
        else if constexpr (std::is_same_v<D, float>) return 3;
        else if constexpr (std::is_same_v<D, double>) return 4;
        else if constexpr (std::is_same_v<D, std::string>) return 5;
        else static_assert(sizeof(V) == 0, "parameters must be bool, int, float, double or std::string");
    }
    template <class A>
    static constexpr bool IsOutput() {
        return std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>;
    }

    struct Entry {
        std::string name;
        std::type_index type;
        std::vector<std::size_t> params;  // variant alternative of each parameter
        std::vector<bool> output;
        bool (*accepts)(Object&);
        std::function<MemberValue(Object&, std::span<MemberValue>)> call;
    };
    static std::vector<Entry>& Entries();
    static void Add(Entry entry);
};

template <class T, class R, class... A>
void MemberMethods::Register(std::string_view name, R (T::*method)(A...)) {
    static_assert(std::is_base_of_v<Object, T>);
    Entry e{std::string(name), std::type_index(typeid(T)), {IndexOf<A>()...}, {IsOutput<A>()...},
            [](Object& o) { return dynamic_cast<T*>(&o) != nullptr; }, {}};
    e.call = [method](Object& o, std::span<MemberValue> args) -> MemberValue {
        T& self = dynamic_cast<T&>(o);
        return [&]<std::size_t... I>(std::index_sequence<I...>) -> MemberValue {
            if constexpr (std::is_void_v<R>) {
                (self.*method)(std::get<IndexOf<A>()>(args[I])...);
                return std::monostate{};
            } else {
                return MemberValue(std::in_place_index<IndexOf<R>()>, (self.*method)(std::get<IndexOf<A>()>(args[I])...));
            }
        }(std::index_sequence_for<A...>{});
    };
    Add(std::move(e));
}

}  // namespace zorvik
