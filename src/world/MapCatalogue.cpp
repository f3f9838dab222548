/*
 * Reads, checks and writes the catalogue file. Load reads the bytes and hands them to FromText,
 * which parses them for FromJson, which builds the records and passes them to Validate; a failure
 * at any step ends the chain with an empty result and a message. Outer steps put their own context
 * in front of that message. Save goes the other way through ToText and a temporary file, and does
 * not validate what it is given.
 */
#include "world/MapCatalogue.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/json/JsonText.h"
#include "world/MapInfoJson.h"

namespace zorvik {

namespace {

// Returns false in every case, so a check can report and leave in one statement; a null `error`
// just drops the text.
bool Fail(CatalogueError* error, std::string message) {
    if (error) error->message = std::move(message);
    return false;
}

// Positions count from 0 as in the JSON array, so the third map reads "items[2]" followed by its
// name in parentheses, if it has one.
std::string Where(std::size_t mapIndex, const MapInfo& map) {
    std::string name(MapTypeName(map.type));
    return "items[" + std::to_string(mapIndex) + "]" + (name.empty() ? "" : " (" + name + ")");
}

// NaN fails both comparisons and so counts as out of range.
bool InUnitRange(float v) { return v >= 0 && v <= 1; }

// Empty when the level is sound, otherwise what is wrong with it.
std::string CheckLevel(const LevelInfo& info) {
    if (info.planes.empty()) return "has no plane template";
    for (const std::string& name : info.planes)
        if (name.empty()) return "has an empty plane template name";
    const Level& l = info.level;
    if (l.speed < 0) return "has a negative speed";
    if (l.minOffset < 0) return "has a negative minOffset";
    // With minOffset already known not to be negative, this also keeps maxOffset from being
    // negative.
    if (l.minOffset > l.maxOffset) return "has minOffset above maxOffset";
    if (!InUnitRange(l.bulletFrequency)) return "has a bulletFrequency outside [0, 1]";
    if (!InUnitRange(l.itemFrequency)) return "has an itemFrequency outside [0, 1]";
    if (!InUnitRange(l.decoFrequency)) return "has a decoFrequency outside [0, 1]";
    for (const ItemProbability& p : l.itemProbailitys)
        if (p.Probaility < 0) return "has a negative item weight";
    if (l.itemFrequency > 0 && l.itemProbailitys.empty()) return "places items but has no item weights";
    return {};
}

}  // namespace

bool MapCatalogue::Validate(const std::vector<MapInfo>& maps, CatalogueError* error) {
    // Counts listings by the numeric value of the map type, so the array must grow if a type's
    // value ever reaches 10.
    std::array<int, 10> seen{};
    for (std::size_t m = 0; m < maps.size(); ++m) {
        const MapInfo& map = maps[m];
        const std::string where = Where(m, map);
        // Refused before the type is used as an index into `seen`.
        if (map.type == MapType::Max) return Fail(error, where + ": type Max is not a map");
        if (++seen[static_cast<std::size_t>(map.type)] > 1)
            return Fail(error, where + ": map listed more than once");
        if (map.title.empty()) return Fail(error, where + ": empty title");
        if (map.reward_quarn < 0) return Fail(error, where + ": negative reward_quarn");
        if (map.Level_Infos.empty()) return Fail(error, where + ": no levels");
        if (map.Level_Infos.front().score != 0) return Fail(error, where + ": the first level must start at score 0");
        // CheckLevel accepts both offsets at 0, so level 1 needs this stricter test. Written as a
        // negation, it refuses NaN too.
        if (!(map.Level_Infos.front().level.maxOffset > 0))
            return Fail(error, where + ": level 1 needs a maxOffset above 0");
        for (std::size_t k = 0; k < map.Level_Infos.size(); ++k) {
            if (map.Level_Infos[k].score < 0)
                return Fail(error, where + ": level " + std::to_string(k + 1) + " has a negative score");
            // Level numbers in messages count from 1, as in the game, while map positions count
            // from 0.
            std::string problem = CheckLevel(map.Level_Infos[k]);
            if (!problem.empty()) return Fail(error, where + ": level " + std::to_string(k + 1) + " " + problem);
        }
        const Need_Map& need = map.unlock.need_map;
        if (need.score < 0) return Fail(error, where + ": negative unlock score");
        if (need.needType == map.type) return Fail(error, where + ": unlock requires the map itself");
        for (const Need_Item& item : map.unlock.need_item)
            if (item.useCount < 0) return Fail(error, where + ": negative unlock use count");
    }
    // Has to wait until the loop above has counted the whole list. Maps that are not playable may
    // be absent.
    for (MapType type : kAllMaps) {
        if (IsPlayableMap(type) && seen[static_cast<std::size_t>(type)] == 0)
            return Fail(error, "map " + std::string(MapTypeName(type)) + " is missing");
    }
    // A second pass, because a requirement may name a map listed further down; `seen` is complete
    // only now. Max asks for no map and is passed over.
    for (std::size_t m = 0; m < maps.size(); ++m) {
        MapType needed = maps[m].unlock.need_map.needType;
        if (needed != MapType::Max && seen[static_cast<std::size_t>(needed)] == 0)
            return Fail(error, Where(m, maps[m]) + ": unlock requires " + std::string(MapTypeName(needed)) +
                                   ", which is not in the catalogue");
    }
    return true;
}

std::optional<std::vector<MapInfo>> MapCatalogue::FromText(std::string_view text, CatalogueError* error) {
    JsonError parseError;
    auto root = ParseOrderedJson(text, &parseError);
    if (!root) {
        Fail(error, "level catalogue is not valid JSON: " + parseError.message);
        return std::nullopt;
    }
    return FromJson(*root, error);
}

std::optional<std::vector<MapInfo>> MapCatalogue::FromJson(const OrderedJson& root, CatalogueError* error) {
    JsonReadContext ctx;
    std::vector<MapInfo> maps;
    if (!JsonReadMember(root, "items", maps, ctx)) {
        Fail(error, "level catalogue: " + ctx.error);
        return std::nullopt;
    }
    // A local error keeps the reason at hand for the prefix, even when the caller passed no
    // `error`.
    CatalogueError invalid;
    if (!Validate(maps, &invalid)) {
        Fail(error, "level catalogue: " + invalid.message);
        return std::nullopt;
    }
    return maps;
}

std::optional<std::vector<MapInfo>> MapCatalogue::Load(const std::string& path, CatalogueError* error) {
    // The error_code form reports a missing file through `ec` instead of throwing.
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        Fail(error, "cannot read level catalogue " + path + ": " + ec.message());
        return std::nullopt;
    }
    // The limit itself is allowed: 4u << 20 is 4194304 bytes, and one byte more is refused.
    if (size > kMaxFileBytes) {
        Fail(error, "level catalogue " + path + " is larger than " + std::to_string(kMaxFileBytes) + " bytes");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // Streaming a buffer that yields no characters sets the fail bit, so an empty file is reported
    // here and never reaches the parser.
    if (!in || !(text << in.rdbuf())) {
        Fail(error, "cannot read level catalogue " + path);
        return std::nullopt;
    }
    auto maps = FromText(text.str(), error);
    // FromText knows nothing of files, so the path is added here, giving "path: level catalogue:
    // items[0] ...".
    if (!maps && error) error->message = path + ": " + error->message;
    return maps;
}

std::string MapCatalogue::ToText(const std::vector<MapInfo>& maps) {
    OrderedJson items = OrderedJson::array();
    for (const MapInfo& map : maps) items.push_back(map);
    OrderedJson root = OrderedJson::object();
    root["items"] = std::move(items);
    return root.dump(4);
}

bool MapCatalogue::Save(const std::string& path, const std::vector<MapInfo>& maps, CatalogueError* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(path);
    // A bare file name has no folder to create.
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        if (ec) return Fail(error, "cannot create the folder of " + path + ": " + ec.message());
    }
    fs::path temporary = target;
    temporary += ".tmp";
    {
        // The inner block closes the stream before the rename, which some platforms refuse on an
        // open file. The flush comes before the test so that a failed write of buffered text is
        // noticed.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << ToText(maps) << '\n';
        out.flush();
        if (!out) return Fail(error, "cannot write " + temporary.string());
    }
    // The temporary file lies beside the target, so the rename stays within one folder and swaps
    // in a finished file.
    fs::rename(temporary, target, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return Fail(error, "cannot replace " + path);
    }
    return true;
}

}  // namespace zorvik
