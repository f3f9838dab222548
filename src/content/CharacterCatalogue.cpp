/*
 * Turns the text of the character catalogue into checked specs, and stops at the first fault. Load
 * reads the file and passes its text to FromText, which walks categories and characters;
 * ReadCharacter reads one character and calls ReadPart for each of its parts. All the readers
 * share one JsonReadContext: the JsonPathScope objects on the stack keep its path in step with the
 * member being read, and a reader that returns false leaves the message in ctx.error. Nothing
 * partly read reaches the caller, because a failure gives nullopt for the whole catalogue.
 */
#include "content/CharacterCatalogue.h"

#include <algorithm>
#include <cctype>
#include <array>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/core/LogText.h"
#include "platform/json/JsonText.h"
#include "progression/Character.h"
#include "world/JsonFields.h"
#include "world/MapLook.h"

namespace zorvik {

namespace {

// Indexed by PartGroup in both directions: ReadPart casts a position in this list to the enum and
// PartGroupName casts back. The order must stay that of the enum.
constexpr std::array<std::string_view, kPartGroupCount> kGroupNames = {"Body", "Head", "ArmL", "ArmR",
                                                                      "LegL", "LegR", "Top"};
constexpr std::array<std::pair<std::string_view, PrimitiveType>, 5> kShapes = {{{"box", PrimitiveType::Box},
                                                                                {"sphere", PrimitiveType::Sphere},
                                                                                {"cylinder", PrimitiveType::Cylinder},
                                                                                {"cone", PrimitiveType::Cone},
                                                                                {"quad", PrimitiveType::Quad}}};

bool Has(const OrderedJson& obj, std::string_view key) { return obj.contains(key); }

// "ZombieJoe" -> "Zombie Joe": a space before each capital that follows a small letter.
std::string SpacedWords(const std::string& name) {
    // The casts to unsigned char are needed because isupper and islower are undefined for negative
    // values, which bytes outside ASCII can have. A capital after another capital or a digit gets
    // no space, so "ABCat" stays whole.
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (i > 0 && std::isupper(c) && std::islower(static_cast<unsigned char>(name[i - 1]))) out += ' ';
        out += name[i];
    }
    return out;
}

// An optional member: absent keeps `out` as it is.
template <class T>
bool ReadOptional(const OrderedJson& obj, std::string_view key, T& out, JsonReadContext& ctx) {
    return !Has(obj, key) || JsonReadMember(obj, key, out, ctx);
}

// Takes only a JSON boolean: 1 or "true" is refused, while an absent member keeps the default
// already in out.
bool ReadBool(const OrderedJson& obj, std::string_view key, bool& out, JsonReadContext& ctx) {
    if (!Has(obj, key)) return true;
    JsonPathScope scope(ctx, key);
    const OrderedJson& j = obj[std::string(key)];
    if (!j.is_boolean()) return ctx.Fail("expected true or false");
    out = j.get<bool>();
    return true;
}

bool ReadVector3(const OrderedJson& obj, std::string_view key, Vector3& out, JsonReadContext& ctx) {
    if (!Has(obj, key)) return true;
    std::vector<float> v;
    if (!JsonReadMember(obj, key, v, ctx)) return false;
    // The path is extended only for the length check made here; JsonReadMember is given the key
    // itself.
    JsonPathScope scope(ctx, key);
    if (v.size() != 3) return ctx.Fail("expected three numbers [x, y, z]");
    out = {v[0], v[1], v[2]};
    return true;
}

// An absent member is still checked, because the value already in out is looked up as well. So the
// default idle "bob" has to stay in IdleMotionNames(), and a voice left out is looked up as an
// empty name.
bool ReadName(const OrderedJson& obj, std::string_view key, std::string& out, const std::vector<std::string>& known,
              JsonReadContext& ctx) {
    if (!ReadOptional(obj, key, out, ctx)) return false;
    if (std::find(known.begin(), known.end(), out) != known.end()) return true;
    JsonPathScope scope(ctx, key);
    return ctx.Fail("unknown name \"" + out + "\"");
}

// The voice object itself must be present, but its pitch and volume may be left out and then stay
// at 1.
bool ReadVoice(const OrderedJson& obj, std::string_view key, CharacterVoice& out, JsonReadContext& ctx) {
    const OrderedJson* j = JsonMember(obj, key, ctx);
    if (!j) return false;
    JsonPathScope scope(ctx, key);
    if (!JsonExpectObject(*j, ctx) || !ReadName(*j, "voice", out.voice, VoiceNames(), ctx) ||
        !ReadOptional(*j, "pitch", out.pitch, ctx) || !ReadOptional(*j, "volume", out.volume, ctx))
        return false;
    // The lower bound is exclusive and the upper one inclusive: 0.05 is refused, 20 is accepted.
    if (out.pitch <= 0.05f || out.pitch > 20) {
        JsonPathScope p(ctx, "pitch");
        return ctx.Fail("expected a pitch between 0.05 and 20");
    }
    if (out.volume < 0 || out.volume > 1) {
        JsonPathScope p(ctx, "volume");
        return ctx.Fail("expected a volume from 0 to 1");
    }
    return true;
}

// Colours in file order, searched from the front. Find returns a pointer into the vector, so it
// holds only until another colour is added.
struct Palette {
    std::vector<std::pair<std::string, Color>> colors;
    const Color* Find(std::string_view name) const {
        for (const auto& [n, c] : colors)
            if (n == name) return &c;
        return nullptr;
    }
};

// Without a palette the list stays empty, and each part then has to give its colour as a hex text.
bool ReadPalette(const OrderedJson& obj, Palette& out, JsonReadContext& ctx) {
    if (!Has(obj, "palette")) return true;
    JsonPathScope scope(ctx, "palette");
    const OrderedJson& p = obj["palette"];
    if (!JsonExpectObject(p, ctx)) return false;
    for (auto it = p.begin(); it != p.end(); ++it) {
        JsonPathScope entry(ctx, it.key());
        if (!it.value().is_string()) return ctx.Fail("expected a colour \"#RRGGBB\"");
        auto c = ColorFromHex(it.value().get<std::string>());
        if (!c) return ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        out.colors.emplace_back(it.key(), *c);
    }
    return true;
}

// Only "n" and "c" are required; the other members fall back to the defaults of CharacterPart or
// to the ones set below.
bool ReadPart(const OrderedJson& j, const Palette& palette, CharacterPart& out, JsonReadContext& ctx) {
    if (!JsonExpectObject(j, ctx) || !JsonReadMember(j, "n", out.name, ctx) || !ReadVector3(j, "at", out.position, ctx) ||
        !ReadVector3(j, "size", out.size, ctx) || !ReadVector3(j, "rot", out.rotation, ctx) ||
        !ReadBool(j, "mirror", out.mirror, ctx) || !ReadBool(j, "glow", out.glow, ctx))
        return false;
    std::string color;
    if (!JsonReadMember(j, "c", color, ctx)) return false;
    // The palette is asked first, so an entry whose name looks like a hex colour wins over the
    // colour that text would spell.
    if (const Color* named = palette.Find(color)) {
        out.color = *named;
    } else if (auto hex = ColorFromHex(color)) {
        out.color = *hex;
    } else {
        JsonPathScope scope(ctx, "c");
        return ctx.Fail("\"" + color + "\" is neither a palette name nor a colour");
    }
    // The default goes through the same lookup as an authored name, so "box" must remain in
    // kShapes, and likewise "Body" in kGroupNames.
    std::string shape = "box";
    if (!ReadOptional(j, "shape", shape, ctx)) return false;
    auto s = std::find_if(kShapes.begin(), kShapes.end(), [&](const auto& e) { return e.first == shape; });
    if (s == kShapes.end()) {
        JsonPathScope scope(ctx, "shape");
        return ctx.Fail("unknown shape \"" + shape + "\"");
    }
    out.shape = s->second;
    std::string group = "Body";
    if (!ReadOptional(j, "group", group, ctx)) return false;
    auto g = std::find(kGroupNames.begin(), kGroupNames.end(), group);
    if (g == kGroupNames.end()) {
        JsonPathScope scope(ctx, "group");
        return ctx.Fail("unknown group \"" + group + "\"");
    }
    out.group = static_cast<PartGroup>(g - kGroupNames.begin());
    // Zero is refused along with negative sizes. A part without a "size" passes with the default
    // of 1 on each axis.
    if (out.size.x <= 0 || out.size.y <= 0 || out.size.z <= 0) {
        JsonPathScope scope(ctx, "size");
        return ctx.Fail("expected positive sizes");
    }
    return true;
}

// Name, both voices and the parts are required; price, flags, idle motion, preview and palette may
// be left out.
bool ReadCharacter(const OrderedJson& j, CharacterSpec& out, JsonReadContext& ctx) {
    if (!JsonExpectObject(j, ctx) || !JsonReadMember(j, "name", out.name, ctx) || !ReadOptional(j, "price", out.price, ctx) ||
        !ReadBool(j, "isFree", out.isFree, ctx) || !ReadBool(j, "OnlyInAchievement", out.OnlyInAchievement, ctx) ||
        !ReadName(j, "idle", out.idle, IdleMotionNames(), ctx) || !ReadVoice(j, "jump", out.jump, ctx) ||
        !ReadVoice(j, "upjump", out.upjump, ctx))
        return false;
    if (out.name.empty()) {
        JsonPathScope scope(ctx, "name");
        return ctx.Fail("a character needs a name");
    }
    // The display name has to be made first, while the name still has its small letters: "IceCube"
    // becomes "Ice Cube" and then "ICE CUBE". Once the name is upper-cased, SpacedWords would find
    // no place for a space.
    out.displayName = Character::UnlockKey(SpacedWords(out.name));
    out.name = Character::UnlockKey(out.name);
    if (out.price < 0) {
        JsonPathScope scope(ctx, "price");
        return ctx.Fail("a price cannot be negative");
    }
    // Each preview member is optional on its own, so a preview with just "fov" keeps the default
    // rotation, distance and offsets.
    if (Has(j, "preview")) {
        JsonPathScope scope(ctx, "preview");
        const OrderedJson& p = j["preview"];
        if (!JsonExpectObject(p, ctx) || !ReadVector3(p, "rotation", out.rotation, ctx) ||
            !ReadOptional(p, "fov", out.cameraFOV, ctx) || !ReadOptional(p, "distance", out.cameraDisatance, ctx))
            return false;
        if (Has(p, "offset")) {
            std::vector<float> o;
            if (!JsonReadMember(p, "offset", o, ctx)) return false;
            JsonPathScope off(ctx, "offset");
            if (o.size() != 2) return ctx.Fail("expected two numbers [x, y]");
            out.targetOffsetX = o[0];
            out.targetOffsetY = o[1];
        }
    }
    Palette palette;
    // Read before the parts, since ReadPart resolves colour names against the finished palette.
    if (!ReadPalette(j, palette, ctx)) return false;
    const OrderedJson* parts = JsonMember(j, "parts", ctx);
    if (!parts) return false;
    JsonPathScope scope(ctx, "parts");
    if (!parts->is_array() || parts->empty()) return ctx.Fail("expected a list of parts");
    for (std::size_t i = 0; i < parts->size(); ++i) {
        JsonPathScope at(ctx, i);
        CharacterPart part;
        if (!ReadPart((*parts)[i], palette, part, ctx)) return false;
        out.parts.push_back(std::move(part));
    }
    return true;
}

}  // namespace

// No range check: group must be one of the enum's seven values.
std::string_view PartGroupName(PartGroup group) { return kGroupNames[static_cast<std::size_t>(group)]; }

// Messages come from two places: ctx.error when a shared reader fails, and ctx.path with a reason
// for the checks made here. Both get the "characters: " prefix. A category that is not listed is
// no error, and neither is one with an empty character list.
std::optional<std::vector<CharacterCategorySpec>> CharacterCatalogue::FromText(std::string_view text,
                                                                                CharacterCatalogueError* error) {
    auto fail = [&](std::string message) -> std::optional<std::vector<CharacterCategorySpec>> {
        if (error) error->message = "characters: " + std::move(message);
        return std::nullopt;
    };
    JsonError parseError;
    auto root = ParseOrderedJson(text, &parseError);
    if (!root) return fail("not valid JSON: " + parseError.message);
    JsonReadContext ctx;
    if (!JsonExpectObject(*root, ctx)) return fail(ctx.error);
    const OrderedJson* list = JsonMember(*root, "categories", ctx);
    if (!list) return fail(ctx.error);
    JsonPathScope scope(ctx, "categories");
    if (!list->is_array()) return fail(ctx.path + ": expected an array");

    std::vector<CharacterCategorySpec> categories;
    // Shared by all categories and filled with the upper-cased names, so "Cubie" in one category
    // and "cubie" in another clash.
    std::set<std::string> names;
    std::array<bool, kAllCategories.size()> seen{};
    for (std::size_t i = 0; i < list->size(); ++i) {
        JsonPathScope at(ctx, i);
        const OrderedJson& c = (*list)[i];
        CharacterCategorySpec group;
        std::string category;
        if (!JsonExpectObject(c, ctx) || !JsonReadMember(c, "category", category, ctx)) return fail(ctx.error);
        auto type = CategoryTypeFromName(category);
        if (!type) return fail(ctx.path + ".category: unknown category \"" + LogText(category) + "\"");
        // Indexed by the enum's value, so the values must run from 0 without gaps, below the size
        // of kAllCategories.
        if (seen[static_cast<std::size_t>(*type)]) return fail(ctx.path + ".category: \"" + LogText(category) + "\" is listed twice");
        seen[static_cast<std::size_t>(*type)] = true;
        group.category = *type;
        const OrderedJson* chars = JsonMember(c, "characters", ctx);
        if (!chars) return fail(ctx.error);
        JsonPathScope charsScope(ctx, "characters");
        if (!chars->is_array()) return fail(ctx.path + ": expected an array");
        for (std::size_t k = 0; k < chars->size(); ++k) {
            JsonPathScope charAt(ctx, k);
            CharacterSpec character;
            if (!ReadCharacter((*chars)[k], character, ctx)) return fail(ctx.error);
            if (!names.insert(character.name).second)
                return fail(ctx.path + ".name: \"" + LogText(character.name) + "\" is used by another character");
            group.characters.push_back(std::move(character));
        }
        categories.push_back(std::move(group));
    }
    return categories;
}

// The size is asked before anything is read, so a file over kMaxFileBytes is never pulled into
// memory. A missing file shows up here too, as an error code from file_size.
std::optional<std::vector<CharacterCategorySpec>> CharacterCatalogue::Load(const std::string& path,
                                                                            CharacterCatalogueError* error) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFileBytes) {
        if (error) error->message = "cannot read characters " + path + (ec ? ": " + ec.message() : ": file too large");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // Inserting a stream buffer that yields no characters sets the fail bit, so an empty file is
    // reported as unreadable and not as bad JSON.
    if (!in || !(text << in.rdbuf())) {
        if (error) error->message = "cannot read characters " + path;
        return std::nullopt;
    }
    auto catalogue = FromText(text.str(), error);
    // FromText has already filled in the message, so the path goes in front of it, as in "path:
    // characters: reason".
    if (!catalogue && error) error->message = path + ": " + error->message;
    return catalogue;
}

}  // namespace zorvik
