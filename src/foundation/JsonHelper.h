#pragma once
// JSON text for arrays of plain records. An array is written inside a wrapper
// object with the single key "items":
//
//   {"items":[{...},{...}]}
//
// each element being that record type's own JSON object, through the
// record's to_json / from_json for nlohmann::ordered_json (ZV_JSON_RECORD in
// JsonRecord.h defines them).
//
// Reading is for text from outside (files, the network): FromJson never
// throws and never loses the reason. Malformed JSON, nesting deeper than
// kMaxJsonDepth, a top level that is not an object with an "items" array, or
// an element its record type refuses, all give nullopt with the reason in
// `error`.

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json/JsonText.h"

namespace zorvik {

template <class T>
class JsonHelper {
public:
    static std::string ToJson(const std::vector<T>& array) { return ToJson(array, false); }
    // `prettyPrint`: indented by four spaces, one value per line.
    static std::string ToJson(const std::vector<T>& array, bool prettyPrint);

    [[nodiscard]] static std::optional<std::vector<T>> FromJson(std::string_view json, JsonError* error = nullptr);

private:
    static std::optional<std::vector<T>> Fail(JsonError* error, std::string message) {
        if (error) error->message = std::move(message);
        return std::nullopt;
    }
};

template <class T>
std::string JsonHelper<T>::ToJson(const std::vector<T>& array, bool prettyPrint) {
    static_assert(std::is_constructible_v<nlohmann::ordered_json, const T&>,
                  "the record needs to_json for nlohmann::ordered_json (see ZV_JSON_RECORD)");
    nlohmann::ordered_json wrapper;
    nlohmann::ordered_json& items = wrapper["items"] = nlohmann::ordered_json::array();
    for (const T& element : array) items.push_back(element);
    // Text that is not valid UTF-8 is written with replacement characters rather than refused.
    return wrapper.dump(prettyPrint ? 4 : -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

template <class T>
std::optional<std::vector<T>> JsonHelper<T>::FromJson(std::string_view json, JsonError* error) {
    JsonError parseError;
    std::optional<nlohmann::ordered_json> parsed = ParseOrderedJson(json, &parseError);
    if (!parsed) return Fail(error, std::move(parseError.message));
    if (!parsed->is_object()) return Fail(error, "expected an object with an \"items\" array");
    auto it = parsed->find("items");
    if (it == parsed->end() || !it->is_array()) return Fail(error, "expected an \"items\" array");
    std::vector<T> out;
    out.reserve(it->size());
    try {
        for (const auto& element : *it) out.push_back(element.template get<T>());
    } catch (const std::exception& e) {  // the library's own errors, and any a record's from_json raises
        return Fail(error, std::string("item ") + std::to_string(out.size()) + ": " + e.what());
    }
    return out;
}

}  // namespace zorvik
