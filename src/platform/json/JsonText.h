#pragma once
// Parsing JSON that comes from outside (files, the network, the cloud record).
// Text nested deeper than the limit is refused before the JSON library sees it:
// the library's recursive copy and dump would overflow the stack on it.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zorvik {

inline constexpr int kMaxJsonDepth = 64;

struct JsonError {
    std::string message;
};

// The deepest nesting of arrays and objects in `text`, ignoring brackets inside strings.
int JsonNestingDepth(std::string_view text);

// Parses `text`; on failure returns nullopt and fills `error` when given.
std::optional<nlohmann::json> ParseJson(std::string_view text, JsonError* error = nullptr,
                                        int maxDepth = kMaxJsonDepth);
std::optional<nlohmann::ordered_json> ParseOrderedJson(std::string_view text, JsonError* error = nullptr,
                                                       int maxDepth = kMaxJsonDepth);

// The text member `key` of `obj`, or `fallback` when `obj` is not an object or the
// member is missing or not text. The library's value(key, fallback) raises instead
// on a member of another kind, which outside input must never be able to cause.
template <class Json>
std::string TextOr(const Json& obj, std::string_view key, std::string fallback) {
    if (!obj.is_object()) return fallback;
    auto it = obj.find(key);
    return it != obj.end() && it->is_string() ? it->template get<std::string>() : std::move(fallback);
}

}  // namespace zorvik
