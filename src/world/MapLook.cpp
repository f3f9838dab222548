/*
 * Reads, checks and writes the list of map looks, with colours held as hex text. Load reads a file
 * and hands its text to FromText, which parses it and hands the tree to FromJson, where the rules
 * on the list as a whole are checked. Each stage returns nullopt on failure and fills the caller's
 * LookError if one was given; on success the error is left untouched. ToText goes the other way
 * and checks nothing.
 */
#include "world/MapLook.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/JsonRecord.h"
#include "platform/json/JsonText.h"
#include "world/MapInfoJson.h"

namespace zorvik {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Clamps before scaling, so the result fits two hex digits. Halves round up: 0.5 gives 127.5,
// stored as 128.
int Channel(float v) {
    float clamped = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<int>(std::lround(clamped * 255.0f));
}

}  // namespace

// Opacity is judged after rounding, so an alpha of 0.999 becomes 255 and is left out. The colour
// (1, 0.5, 0, 1) gives "#FF8000".
std::string ColorToHex(Color color) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "#";
    auto put = [&](float v) {
        int c = Channel(v);
        text += kDigits[c >> 4];
        text += kDigits[c & 15];
    };
    put(color.r);
    put(color.g);
    put(color.b);
    if (Channel(color.a) != 255) put(color.a);
    return text;
}

// Accepts digits of either case, but only the two full lengths. Alpha starts at 255 and is
// replaced only when a fourth pair is present.
std::optional<Color> ColorFromHex(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    std::array<int, 4> c{0, 0, 0, 255};
    // i steps over digit pairs behind the '#', so i / 2 is the channel. For "#FF8000", i = 2 reads
    // "80" into c[1] as 128, and i = 6 ends the loop.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        int hi = HexDigit(text[i + 1]), lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
        if (hi < 0 || lo < 0) return std::nullopt;
        c[i / 2] = hi * 16 + lo;
    }
    return Color(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f);
}

// Colours are written as "#RRGGBB", with "AA" after them when not opaque.
OrderedJson JsonValue(Color color) { return ColorToHex(color); }

// `out` is written only when the text is a valid colour, so a failed read leaves it as it was.
bool JsonRead(const OrderedJson& j, Color& out, JsonReadContext& ctx) {
    std::string text;
    if (!JsonRead(j, text, ctx)) return false;
    auto color = ColorFromHex(text);
    if (!color) return ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    out = *color;
    return true;
}

// One list per record serves both directions.
ZV_JSON_FIELDS(StartPlatformLook, object, shape, top, side)
ZV_JSON_FIELDS(MapLook, type, planeSmall, planeMedium, planeLarge, planeSide, accent, skyTop, skyBottom, fog, fogDensity,
               startPlatform)

void to_json(OrderedJson& j, const StartPlatformLook& value) { JsonWriteRecord(j, value); }
void to_json(OrderedJson& j, const MapLook& value) { JsonWriteRecord(j, value); }
bool JsonRead(const OrderedJson& j, StartPlatformLook& out, JsonReadContext& ctx) { return JsonReadRecord(j, out, ctx); }
bool JsonRead(const OrderedJson& j, MapLook& out, JsonReadContext& ctx) { return JsonReadRecord(j, out, ctx); }

void from_json(const OrderedJson& j, StartPlatformLook& value) {
    JsonReadContext ctx;
    // Read into a local first, so `value` keeps its old content when the read throws.
    StartPlatformLook read;
    if (!JsonRead(j, read, ctx)) ThrowJsonReadError(ctx);
    value = std::move(read);
}

void from_json(const OrderedJson& j, MapLook& value) {
    JsonReadContext ctx;
    MapLook read;
    if (!JsonRead(j, read, ctx)) ThrowJsonReadError(ctx);
    value = std::move(read);
}

std::optional<std::vector<MapLook>> MapLookCatalogue::FromText(std::string_view text, LookError* error) {
    auto fail = [&](std::string message) -> std::optional<std::vector<MapLook>> {
        if (error) error->message = "map looks: " + std::move(message);
        return std::nullopt;
    };
    JsonError parseError;
    auto root = ParseOrderedJson(text, &parseError);
    if (!root) return fail("not valid JSON: " + parseError.message);
    return FromJson(*root, error);
}

std::optional<std::vector<MapLook>> MapLookCatalogue::FromJson(const OrderedJson& root, LookError* error) {
    auto fail = [&](std::string message) -> std::optional<std::vector<MapLook>> {
        if (error) error->message = "map looks: " + std::move(message);
        return std::nullopt;
    };
    JsonReadContext ctx;
    std::vector<MapLook> looks;
    if (!JsonReadMember(root, "items", looks, ctx)) return fail(ctx.error);

    // Counts looks per map, indexed by the enumeration value. Max is refused before the count, so
    // it never takes a place here.
    std::array<int, 10> seen{};
    for (std::size_t i = 0; i < looks.size(); ++i) {
        const MapLook& look = looks[i];
        std::string where = "items[" + std::to_string(i) + "]";
        if (look.type == MapType::Max) return fail(where + ": type Max is not a map");
        if (++seen[static_cast<std::size_t>(look.type)] > 1) return fail(where + ": map listed more than once");
        if (look.fogDensity < 0) return fail(where + ": negative fogDensity");
        if (look.startPlatform.object.empty() || look.startPlatform.shape.empty())
            return fail(where + ": the start platform needs an object and a shape");
        // The match is exact, case included: "slab" is refused. The message lists the known
        // shapes, so a typing mistake can be corrected from it.
        if (std::find(kStartPlatformShapes.begin(), kStartPlatformShapes.end(), look.startPlatform.shape) ==
            kStartPlatformShapes.end()) {
            std::string known;
            for (std::string_view shape : kStartPlatformShapes) known += (known.empty() ? "" : ", ") + std::string(shape);
            return fail(where + ".startPlatform.shape: unknown shape \"" + look.startPlatform.shape + "\" (one of " +
                        known + ")");
        }
    }
    // Duplicates were refused above, so once no count is zero each of these maps has exactly one
    // look.
    for (MapType type : kAllMaps)
        if (seen[static_cast<std::size_t>(type)] == 0) return fail("no look for map " + std::string(MapTypeName(type)));
    return looks;
}

std::optional<std::vector<MapLook>> MapLookCatalogue::Load(const std::string& path, LookError* error) {
    std::error_code ec;
    // The size is checked before anything is read, so an oversized file is never loaded into
    // memory. A file of exactly kMaxFileBytes still passes.
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFileBytes) {
        if (error) error->message = "cannot read map looks " + path + (ec ? ": " + ec.message() : ": file too large");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // Streaming a buffer that yields no characters sets the fail bit, so an empty file ends here
    // as unreadable and not as a JSON error.
    if (!in || !(text << in.rdbuf())) {
        if (error) error->message = "cannot read map looks " + path;
        return std::nullopt;
    }
    auto looks = FromText(text.str(), error);
    // The path goes in front of the message from below, giving "path: map looks: reason".
    if (!looks && error) error->message = path + ": " + error->message;
    return looks;
}

// Keeps the order of the list. Colours are rounded to 8 bits per channel, so one set in code may
// read back slightly different.
std::string MapLookCatalogue::ToText(const std::vector<MapLook>& looks) {
    OrderedJson items = OrderedJson::array();
    for (const MapLook& look : looks) items.push_back(look);
    OrderedJson root = OrderedJson::object();
    root["items"] = std::move(items);
    return root.dump(4);
}

// The pointer refers into `looks` and is valid only while that vector lives unchanged. Null means
// the map has no look in it.
const MapLook* MapLookCatalogue::Find(const std::vector<MapLook>& looks, MapType type) {
    for (const MapLook& look : looks)
        if (look.type == type) return &look;
    return nullptr;
}

}  // namespace zorvik
