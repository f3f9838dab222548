#include "platform/json/JsonText.h"

#include "platform/core/LogText.h"

namespace zorvik {

int JsonNestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                if (++depth > deepest) deepest = depth;
                break;
            case ']':
            case '}': --depth; break;
            default: break;
        }
    }
    return deepest;
}

namespace {
template <class J>
std::optional<J> Parse(std::string_view text, JsonError* error, int maxDepth) {
    if (JsonNestingDepth(text) > maxDepth) {
        if (error) error->message = "JSON nested deeper than " + std::to_string(maxDepth) + " levels";
        return std::nullopt;
    }
    if (!error) {
        J value = J::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
        if (value.is_discarded()) return std::nullopt;
        return value;
    }
    // One pass whether or not the text parses: the library's exception is the only
    // place its reason is given, and parsing once without it and again with it
    // doubled the cost of every refused text.
    try {
        return J::parse(text.begin(), text.end());
    } catch (const typename J::exception& e) {
        // The library quotes the bytes it stopped at, which may be anything.
        error->message = LogText(e.what(), 200);
        return std::nullopt;
    }
}
}  // namespace

std::optional<nlohmann::json> ParseJson(std::string_view text, JsonError* error, int maxDepth) {
    return Parse<nlohmann::json>(text, error, maxDepth);
}

std::optional<nlohmann::ordered_json> ParseOrderedJson(std::string_view text, JsonError* error, int maxDepth) {
    return Parse<nlohmann::ordered_json>(text, error, maxDepth);
}

}  // namespace zorvik
