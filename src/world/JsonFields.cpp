/*
 * Turns parsed JSON values into typed fields, checking kind and range before each conversion. The
 * readers share one context: path scopes extend its path on the way down and cut it back on the
 * way out, and a failure records its message there and returns false, which passes up through the
 * calling readers. Integers and enumerations go through one range-checked helper. The last two
 * functions serve writing floats and turning a recorded error into an exception.
 */
#include "world/JsonFields.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace zorvik {

bool JsonReadContext::Fail(std::string_view what) {
    // A later failure keeps the first message, and the path is copied in, so the text survives the
    // scopes unwinding.
    if (error.empty()) error = path.empty() ? std::string(what) : path + ": " + std::string(what);
    return false;
}

JsonPathScope::JsonPathScope(JsonReadContext& ctx, std::string_view key) : ctx_(ctx), restore_(ctx.path.size()) {
    // No dot at the root: "items", then "[2]", then ".unlock" gives "items[2].unlock".
    if (!ctx_.path.empty()) ctx_.path += '.';
    ctx_.path += key;
}

JsonPathScope::JsonPathScope(JsonReadContext& ctx, std::size_t index) : ctx_(ctx), restore_(ctx.path.size()) {
    ctx_.path += '[';
    ctx_.path += std::to_string(index);
    ctx_.path += ']';
}

// Cutting back to a length works only while scopes end in reverse order of creation.
JsonPathScope::~JsonPathScope() { ctx_.path.resize(restore_); }

bool JsonExpectObject(const OrderedJson& j, JsonReadContext& ctx) {
    return j.is_object() || ctx.Fail("expected an object");
}

const OrderedJson* JsonMember(const OrderedJson& obj, std::string_view key, JsonReadContext& ctx) {
    // Tested first because find on a non-object just returns end, which would be reported as a
    // missing member.
    if (!obj.is_object()) {
        ctx.Fail("expected an object");
        return nullptr;
    }
    auto it = obj.find(key);
    if (it == obj.end()) {
        ctx.Fail("missing member \"" + std::string(key) + "\"");
        return nullptr;
    }
    return &*it;
}

namespace {
bool ReadInteger(const OrderedJson& j, std::int64_t& out, JsonReadContext& ctx) {
    // Unsigned goes first, as is_number_integer accepts it too: 18446744073709551615 read as int64
    // would become -1 and pass the range check below.
    if (j.is_number_unsigned()) {
        auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            return ctx.Fail("integer out of range");
        out = static_cast<std::int64_t>(v);
        return true;
    }
    if (j.is_number_integer()) {
        out = j.get<std::int64_t>();
        if (out < std::numeric_limits<std::int32_t>::min() || out > std::numeric_limits<std::int32_t>::max())
            return ctx.Fail("integer out of range");
        return true;
    }
    return ctx.Fail("expected an integer");
}
}  // namespace

bool JsonRead(const OrderedJson& j, std::int32_t& out, JsonReadContext& ctx) {
    std::int64_t v = 0;
    if (!ReadInteger(j, v, ctx)) return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

bool JsonRead(const OrderedJson& j, float& out, JsonReadContext& ctx) {
    if (!j.is_number()) return ctx.Fail("expected a number");
    double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        return ctx.Fail("number out of range");
    out = static_cast<float>(v);
    return true;
}

bool JsonRead(const OrderedJson& j, std::string& out, JsonReadContext& ctx) {
    if (!j.is_string()) return ctx.Fail("expected a string");
    out = j.get<std::string>();
    return true;
}

bool JsonRead(const OrderedJson& j, MapType& out, JsonReadContext& ctx) {
    std::int64_t v = 0;
    if (!ReadInteger(j, v, ctx)) return false;
    // The target is assigned only once the number is known to name a value.
    auto type = MapTypeFromInt(v);
    if (!type) return ctx.Fail("no map type has the value " + std::to_string(v));
    out = *type;
    return true;
}

bool JsonRead(const OrderedJson& j, ItemType& out, JsonReadContext& ctx) {
    std::int64_t v = 0;
    if (!ReadInteger(j, v, ctx)) return false;
    auto type = ItemTypeFromInt(v);
    if (!type) return ctx.Fail("no item type has the value " + std::to_string(v));
    out = *type;
    return true;
}

double JsonFloat(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);  // written as null, refused on reading
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc{}) return static_cast<double>(value);
    double shortest = 0;
    // Parsed as a double, since parsing to float would bring back the long digits.
    std::from_chars(buffer, end, shortest);
    return shortest;
}

void ThrowJsonReadError(const JsonReadContext& ctx) {
    throw nlohmann::ordered_json::type_error::create(302, ctx.error.empty() ? "invalid value" : ctx.error,
                                                     static_cast<const OrderedJson*>(nullptr));
}

}  // namespace zorvik
