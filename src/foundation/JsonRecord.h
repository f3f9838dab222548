#pragma once
// ZV_JSON_RECORD(Type, field, ...): the to_json / from_json pair of a plain
// record, for nlohmann::json and nlohmann::ordered_json alike (the library's
// own macros of this version serve nlohmann::json only). Put it in the
// record's namespace, after the record.
//
// Fields are written in the order listed, so an ordered_json document keeps
// the record's layout. Reading is lenient in the way of plain-record
// serializers: a missing field keeps the record's default value; a field of
// the wrong type, or an element that is not an object, is an error
// (nlohmann::json::type_error).

#include <type_traits>

#include <nlohmann/json.hpp>

#define ZV_JSON_RECORD(Type, ...)                                                                        \
    template <class BasicJsonType,                                                                       \
              std::enable_if_t<::nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>       \
    void to_json(BasicJsonType& nlohmann_json_j, const Type& nlohmann_json_t) {                          \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                          \
    }                                                                                                    \
    template <class BasicJsonType,                                                                       \
              std::enable_if_t<::nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>       \
    void from_json(const BasicJsonType& nlohmann_json_j, Type& nlohmann_json_t) {                        \
        const Type nlohmann_json_default_obj{};                                                          \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM_WITH_DEFAULT, __VA_ARGS__))           \
    }
