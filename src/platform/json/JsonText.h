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

}  // namespace zorvik
