#pragma once
// ZV_JSON_RECORD(Type, field, ...): the to_json / from_json pair of a plain
// record, for nlohmann::json and nlohmann::ordered_json alike (the library's
// own macros of this version serve nlohmann::json only). Put it in the
// record's namespace, after the record.
//
// Fields are written in the order listed, so an ordered_json document keeps
// the record's layout. Reading is lenient in the way of plain-record
// serializers: a missing field keeps the value the record already has (its
// default, when read with get<Type>()). It is strict where the library is not:
// a number that does not fit its field (1e300 for an int, 3e38 * 10 for a
// float, -1 for an unsigned) is an error (std::out_of_range) instead of an
// undefined conversion; a field of the wrong type is nlohmann::json::type_error,
// and a record that is not an object std::invalid_argument.

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace zorvik::json_record {

template <class Number, class J>
Number CheckedNumber(const J& j) {
    using Limits = std::numeric_limits<Number>;
    if (j.is_number_unsigned()) {
        const auto v = j.template get<std::uint64_t>();
        if constexpr (std::is_integral_v<Number>) {
            if (!std::in_range<Number>(v)) throw std::out_of_range("number " + j.dump() + " does not fit the field");
        }
        return static_cast<Number>(v);
    }
    if (j.is_number_integer()) {
        const auto v = j.template get<std::int64_t>();
        if constexpr (std::is_integral_v<Number>) {
            if (!std::in_range<Number>(v)) throw std::out_of_range("number " + j.dump() + " does not fit the field");
        }
        return static_cast<Number>(v);
    }
    if (j.is_number_float()) {
        const auto v = j.template get<double>();
        bool fits;
        if constexpr (std::is_integral_v<Number>)
            // Truncation toward zero must land inside the type.
            fits = std::isfinite(v) && v > static_cast<double>(Limits::min()) - 1.0 &&
                   v < static_cast<double>(Limits::max()) + 1.0;
        else
            fits = !std::isfinite(v) || std::abs(v) <= static_cast<double>(Limits::max());
        if (!fits) throw std::out_of_range("number " + j.dump() + " does not fit the field");
        return static_cast<Number>(v);
    }
    return j.template get<Number>();  // booleans convert; anything else raises the library's type_error
}

template <class J, class U>
void Read(const J& j, U& out);

template <class J, class U>
void Read(const J& j, std::vector<U>& out) {
    if (!j.is_array()) {
        out = j.template get<std::vector<U>>();  // raises type_error
        return;
    }
    std::vector<U> values(j.size());
    for (std::size_t i = 0; i < values.size(); ++i) Read(j[i], values[i]);
    out = std::move(values);
}

template <class J, class U>
void Read(const J& j, U& out) {
    if constexpr (std::is_same_v<U, bool>)
        out = j.template get<bool>();
    else if constexpr (std::is_arithmetic_v<U>)
        out = CheckedNumber<U>(j);
    else if constexpr (std::is_enum_v<U>)
        out = static_cast<U>(CheckedNumber<std::underlying_type_t<U>>(j));
    else
        out = j.template get<U>();
}

template <class J>
void RequireObject(const J& j) {
    if (!j.is_object()) throw std::invalid_argument(std::string("expected a record object, found ") + j.type_name());
}

template <class J, class U>
void ReadField(const J& j, const char* name, U& field) {
    RequireObject(j);
    auto it = j.find(name);
    if (it != j.end()) Read(*it, field);
}

}  // namespace zorvik::json_record

#define ZV_JSON_RECORD_READ_(v1) ::zorvik::json_record::ReadField(nlohmann_json_j, #v1, nlohmann_json_t.v1);

#define ZV_JSON_RECORD(Type, ...)                                                                        \
    template <class BasicJsonType,                                                                       \
              std::enable_if_t<::nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>       \
    void to_json(BasicJsonType& nlohmann_json_j, const Type& nlohmann_json_t) {                          \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                          \
    }                                                                                                    \
    template <class BasicJsonType,                                                                       \
              std::enable_if_t<::nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>       \
    void from_json(const BasicJsonType& nlohmann_json_j, Type& nlohmann_json_t) {                        \
        ::zorvik::json_record::RequireObject(nlohmann_json_j);                                           \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ZV_JSON_RECORD_READ_, __VA_ARGS__))                      \
    }

// ZV_JSON_FIELDS(Type, field, ...): the same one list of a record's members for
// readers and writers that need more than ZV_JSON_RECORD gives (a checked read
// that names the failing member's path, floats written as their shortest text).
// It defines ForEachJsonField(record, visit), which calls visit("name",
// record.name) for each field in order while visit answers true, and answers
// whether all did. Put it in the record's namespace, after the record.
#define ZV_JSON_FIELD_VISIT_(v1) ok = ok && visit(#v1, record.v1);

#define ZV_JSON_FIELDS(Type, ...)                                                                        \
    template <class Record, class Visit,                                                                 \
              std::enable_if_t<std::is_same_v<std::remove_const_t<Record>, Type>, int> = 0>              \
    bool ForEachJsonField(Record& record, Visit&& visit) {                                               \
        bool ok = true;                                                                                  \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ZV_JSON_FIELD_VISIT_, __VA_ARGS__))                      \
        return ok;                                                                                       \
    }
