/*
 * Turns the authored achievement text into checked settings and items, or into one message saying
 * what was refused. Load reads the file and hands its text to FromText, which parses it and walks
 * it with tables of Field entries: ReadFields matches an object against its table, and each
 * entry's reader writes straight into the catalogue being built. One JsonReadContext goes through
 * the readers and carries the error, with nested JsonPathScope objects marking the place. Reading
 * stops at the first failure, and checks that span several items run after the whole object has
 * been read.
 */
#include "progression/AchievementCatalogue.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "platform/json/JsonText.h"
#include "world/JsonFields.h"

namespace zorvik {
namespace {

// Indexed by the enumerator's value in both directions, so the order must match
// AchievementStackLocation; another name also needs the bound of 4 raised in ReadLocation and
// AchievementStackLocationName.
constexpr const char* kLocationNames[] = {"TopLeft", "TopRight", "BottomLeft", "BottomRight"};

bool ReadBool(const OrderedJson& j, bool& out, JsonReadContext& ctx) {
    // Strict on type: 1 or "true" in quotes is refused, not taken as true.
    if (!j.is_boolean()) return ctx.Fail("expected true or false");
    out = j.get<bool>();
    return true;
}

bool ReadLocation(const OrderedJson& j, AchievementStackLocation& out, JsonReadContext& ctx) {
    std::string name;
    if (!JsonRead(j, name, ctx)) return false;
    for (int i = 0; i < 4; ++i)
        if (name == kLocationNames[i]) {
            out = static_cast<AchievementStackLocation>(i);
            return true;
        }
    return ctx.Fail("\"" + name + "\" is not TopLeft, TopRight, BottomLeft or BottomRight");
}

// Reads the members of `obj` that `fields` knows; any other member is a typo and fails.
struct Field {
    const char* name;
    bool required;
    std::function<bool(const OrderedJson&, JsonReadContext&)> read;
};

bool ReadFields(const OrderedJson& obj, const std::vector<Field>& fields, JsonReadContext& ctx) {
    if (!JsonExpectObject(obj, ctx)) return false;
    // Unknown members are looked for before anything is read: a misspelt "DisplayTme" would
    // otherwise leave DisplayTime at its default of 3 with no message.
    for (auto it = obj.begin(); it != obj.end(); ++it)
        if (std::none_of(fields.begin(), fields.end(), [&](const Field& f) { return it.key() == f.name; }))
            return ctx.Fail("unknown member \"" + it.key() + "\"");
    // Follows the table, not the text, so the order the author wrote the members in does not
    // matter. An optional member that is absent leaves its target untouched, which keeps the
    // struct's default.
    for (const Field& f : fields) {
        auto it = obj.find(f.name);
        if (it == obj.end()) {
            if (f.required) return ctx.Fail(std::string("missing member \"") + f.name + "\"");
            continue;
        }
        JsonPathScope scope(ctx, f.name);
        if (!f.read(*it, ctx)) return false;
    }
    return true;
}

// Builds the table entry for one member, choosing the reader from the target's type at compile
// time. The entry holds a reference to `out`, so it must not outlive the object being filled; the
// tables here are temporaries that end with their ReadFields call.
template <class T>
Field Member(const char* name, T& out, bool required = false) {
    return {name, required, [&out](const OrderedJson& j, JsonReadContext& ctx) {
                if constexpr (std::is_same_v<T, bool>)
                    return ReadBool(j, out, ctx);
                else if constexpr (std::is_same_v<T, AchievementStackLocation>)
                    return ReadLocation(j, out, ctx);
                else
                    return JsonRead(j, out, ctx);
            }};
}

bool ReadSettings(const OrderedJson& j, AchievementSettings& s, JsonReadContext& ctx) {
    if (!ReadFields(j,
                    {Member("DisplayTime", s.DisplayTime), Member("NumberOnScreen", s.NumberOnScreen),
                     Member("ShowExactProgress", s.ShowExactProgress),
                     Member("DisplayAchievements", s.DisplayAchievements), Member("StackLocation", s.StackLocation),
                     Member("AutoSave", s.AutoSave), Member("SpoilerAchievementMessage", s.SpoilerAchievementMessage),
                     Member("UseFinalAchievement", s.UseFinalAchievement),
                     Member("FinalAchievementKey", s.FinalAchievementKey)},
                    ctx))
        return false;
    // ReadFields has closed its path scopes by now, so each range check opens one again to name
    // the member in its message.
    if (s.DisplayTime <= 0) {
        JsonPathScope scope(ctx, "DisplayTime");
        return ctx.Fail("must be above 0");
    }
    if (s.NumberOnScreen < 1) {
        JsonPathScope scope(ctx, "NumberOnScreen");
        return ctx.Fail("must be 1 or more");
    }
    return true;
}

bool ReadItem(const OrderedJson& j, AchievementInfromation& a, JsonReadContext& ctx) {
    if (!ReadFields(j,
                    {Member("Key", a.Key, true), Member("DisplayName", a.DisplayName, true),
                     Member("Description", a.Description, true), Member("CharacterReward", a.CharacterReward),
                     Member("RewardCoins", a.RewardCoins), Member("ParentKey", a.ParentKey),
                     Member("RewardPopupShow", a.RewardPopupShow), Member("Icon", a.Icon),
                     Member("LockOverlay", a.LockOverlay), Member("Spoiler", a.Spoiler),
                     Member("Progression", a.Progression), Member("ProgressGoal", a.ProgressGoal),
                     Member("NotificationFrequency", a.NotificationFrequency),
                     Member("ProgressSuffix", a.ProgressSuffix)},
                    ctx))
        return false;
    if (a.Key.empty()) {
        JsonPathScope scope(ctx, "Key");
        return ctx.Fail("must not be empty");
    }
    // Only a progression achievement needs a goal, so the table leaves ProgressGoal optional and
    // the test waits until both values are known.
    if (a.Progression && !(a.ProgressGoal > 0)) {
        JsonPathScope scope(ctx, "ProgressGoal");
        return ctx.Fail("a progression achievement needs a goal above 0");
    }
    // 0 is allowed and means that no step is announced on the way to the goal.
    if (a.NotificationFrequency < 0) {
        JsonPathScope scope(ctx, "NotificationFrequency");
        return ctx.Fail("must not be negative");
    }
    return true;
}

bool CheckKeys(const AchievementCatalogue& c, JsonReadContext& ctx) {
    // Two passes, because a child may stand before its parent in the list: the first collects the
    // keys and refuses a repeat, the second looks parents up in the full set. With "Death100" at
    // index 2 and again at 5, the fault is placed at index 5.
    std::set<std::string, std::less<>> keys;
    JsonPathScope items(ctx, "items");
    for (std::size_t i = 0; i < c.items.size(); ++i)
        if (!keys.insert(c.items[i].Key).second) {
            JsonPathScope scope(ctx, i);
            JsonPathScope key(ctx, "Key");
            return ctx.Fail("\"" + c.items[i].Key + "\" is the key of an earlier achievement too");
        }
    for (std::size_t i = 0; i < c.items.size(); ++i) {
        const std::string& parent = c.items[i].ParentKey;
        if (parent.empty()) continue;
        JsonPathScope scope(ctx, i);
        JsonPathScope key(ctx, "ParentKey");
        if (!keys.contains(parent)) return ctx.Fail("no achievement has the key \"" + parent + "\"");
        if (parent == c.items[i].Key) return ctx.Fail("an achievement cannot be its own parent");
    }
    return true;
}

}  // namespace

const char* AchievementStackLocationName(AchievementStackLocation location) {
    int i = static_cast<int>(location);
    return i >= 0 && i < 4 ? kLocationNames[i] : "None";
}

std::optional<AchievementCatalogue> AchievementCatalogue::FromText(std::string_view text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<AchievementCatalogue> {
        if (error) *error = why;
        return std::nullopt;
    };
    JsonError parseError;
    std::optional<OrderedJson> parsed = ParseOrderedJson(text, &parseError);
    if (!parsed) return fail("not a JSON text: " + parseError.message);
    const OrderedJson& root = *parsed;
    JsonReadContext ctx;
    // Filled in place by the readers below and returned only once the checks have passed, so a
    // caller never gets a half-read catalogue.
    AchievementCatalogue c;
    if (!ReadFields(root,
                    {{"settings", false,
                      [&](const OrderedJson& j, JsonReadContext& cx) { return ReadSettings(j, c.settings, cx); }},
                     {"items", true,
                      [&](const OrderedJson& j, JsonReadContext& cx) {
                          if (!j.is_array()) return cx.Fail("expected an array");
                          c.items.resize(j.size());
                          for (std::size_t i = 0; i < j.size(); ++i) {
                              JsonPathScope scope(cx, i);
                              if (!ReadItem(j[i], c.items[i], cx)) return false;
                          }
                          return true;
                      }}},
                    ctx))
        return fail(ctx.error);
    if (!CheckKeys(c, ctx)) return fail(ctx.error);
    // Needs the items, so it cannot be done in ReadSettings. With the final achievement switched
    // off, its key is not looked at.
    if (c.settings.UseFinalAchievement &&
        std::none_of(c.items.begin(), c.items.end(),
                     [&](const AchievementInfromation& a) { return a.Key == c.settings.FinalAchievementKey; }))
        return fail("settings.FinalAchievementKey: no achievement has the key \"" + c.settings.FinalAchievementKey +
                    "\"");
    return c;
}

std::optional<AchievementCatalogue> AchievementCatalogue::Load(const std::string& path, std::string* error) {
    std::error_code ec;
    // This overload reports a missing file through `ec` instead of throwing. The size is tested
    // before the content is read; exactly 1,048,576 bytes still passes.
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFileBytes) {
        if (error) *error = "cannot read " + path + (ec ? ": " + ec.message() : ": file too large");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // Streaming a buffer that yields no characters sets the fail bit, so an empty file is refused
    // here and does not reach the parser.
    if (!in || !(text << in.rdbuf())) {
        if (error) *error = "cannot read " + path;
        return std::nullopt;
    }
    return FromText(text.str(), error);
}

}  // namespace zorvik
