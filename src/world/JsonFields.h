#pragma once
// Typed, checked reading of JSON members for the world's data files. Every reader
// answers false with a message that names the member's path ("items[2].Level_Infos[0].
// level.speed: expected a number"), so a bad file is refused with a clear reason and
// never reaches a conversion the library would throw on or the language leaves undefined
// (a 1e40 stored into an int32, say).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "world/ItemType.h"
#include "world/MapType.h"

namespace zorvik {

struct JsonReadContext {
    std::string path;   // where the reader stands, e.g. "items[2].unlock"
    std::string error;  // set by the first failure

    bool Fail(std::string_view what);
};

// Appends ".key" or "[index]" to the context's path for the scope's lifetime.
class JsonPathScope {
public:
    JsonPathScope(JsonReadContext& ctx, std::string_view key);
    JsonPathScope(JsonReadContext& ctx, std::size_t index);
    ~JsonPathScope();
    JsonPathScope(const JsonPathScope&) = delete;
    JsonPathScope& operator=(const JsonPathScope&) = delete;

private:
    JsonReadContext& ctx_;
    std::size_t restore_;
};

using OrderedJson = nlohmann::ordered_json;

// `j` must be an object; answers its member `key` or fails naming it.
bool JsonExpectObject(const OrderedJson& j, JsonReadContext& ctx);
const OrderedJson* JsonMember(const OrderedJson& obj, std::string_view key, JsonReadContext& ctx);

// Values. Integers must be written as integers and fit in 32 bits; floats must be finite
// and fit in a float; enumerations must name one of their values.
bool JsonRead(const OrderedJson& j, std::int32_t& out, JsonReadContext& ctx);
bool JsonRead(const OrderedJson& j, float& out, JsonReadContext& ctx);
bool JsonRead(const OrderedJson& j, std::string& out, JsonReadContext& ctx);
bool JsonRead(const OrderedJson& j, MapType& out, JsonReadContext& ctx);
bool JsonRead(const OrderedJson& j, ItemType& out, JsonReadContext& ctx);

// Reads member `key` of object `obj` with the reader for T, the path extended by the key.
template <class T>
bool JsonReadMember(const OrderedJson& obj, std::string_view key, T& out, JsonReadContext& ctx) {
    const OrderedJson* member = JsonMember(obj, key, ctx);
    if (!member) return false;
    JsonPathScope scope(ctx, key);
    return JsonRead(*member, out, ctx);
}

template <class T>
bool JsonRead(const OrderedJson& j, std::vector<T>& out, JsonReadContext& ctx) {
    if (!j.is_array()) return ctx.Fail("expected an array");
    out.clear();
    out.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        JsonPathScope scope(ctx, i);
        T value{};
        if (!JsonRead(j[i], value, ctx)) return false;
        out.push_back(std::move(value));
    }
    return true;
}

// A float as the shortest decimal that reads back to the same float, so 0.1f is written
// "0.1" rather than the double nearest to it (0.10000000149011612).
double JsonFloat(float value);

// ---- Records described once with ZV_JSON_FIELDS (foundation/JsonRecord.h) ----
// The written form of a member: floats by JsonFloat, lists element by element,
// anything else by its to_json.
inline OrderedJson JsonValue(float value) { return JsonFloat(value); }
template <class T>
OrderedJson JsonValue(const T& value) {
    return OrderedJson(value);
}
template <class T>
OrderedJson JsonValue(const std::vector<T>& values) {
    OrderedJson array = OrderedJson::array();
    for (const T& v : values) array.push_back(JsonValue(v));
    return array;
}

// Writes every listed member in order.
template <class T>
void JsonWriteRecord(OrderedJson& j, const T& value) {
    j = OrderedJson::object();
    ForEachJsonField(value, [&j](const char* key, const auto& field) {
        j[key] = JsonValue(field);
        return true;
    });
}

// Reads every listed member, each required; false naming the first one that fails.
template <class T>
bool JsonReadRecord(const OrderedJson& j, T& out, JsonReadContext& ctx) {
    return JsonExpectObject(j, ctx) &&
           ForEachJsonField(out, [&](const char* key, auto& field) { return JsonReadMember(j, key, field, ctx); });
}

// The library's own exception type, so callers of get<T>() catch it with the rest.
[[noreturn]] void ThrowJsonReadError(const JsonReadContext& ctx);

}  // namespace zorvik
