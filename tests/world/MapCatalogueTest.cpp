/*
 * Checks the level catalogue's path from records to JSON text and back, then to a file and back.
 * ToText and FromText must reproduce the same records and the same text, and bad input must give
 * no catalogue but a message naming the place or the reason. Bad input is made in two ways: by
 * damaging parsed JSON for type and range errors, and by damaging records for content errors. The
 * latter go through Validate as well as the reader, since both must refuse them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "CatalogueFixtures.h"
#include "world/MapCatalogue.h"
#include "world/MapInfoJson.h"

using namespace zorvik;
using zorvik::testing::Find;
using zorvik::testing::MakeChainCatalogue;

namespace {

// Extends the plain chain with the parts it leaves empty: asset names, a second level, several
// item weights, item needs and the Developer map. Other tests index into these additions, such as
// Level_Infos[1] of the first map and need_item[1] of the third, so removing one breaks them.
std::vector<MapInfo> RichCatalogue() {
    auto maps = MakeChainCatalogue();
    MapInfo& glass = *Find(maps, MapType::Glass);
    glass.skyboxMat = "Sky_Glass";
    glass.environmentPrefabs = "Environment_Glass";
    glass.environmentFlipPrefabs = "Environment_Glass_Flip";
    glass.previewUIImage = "Preview_Glass";
    glass.Level_Infos.push_back(zorvik::testing::MakeLevel(30, "Plane_Glass_Small"));
    glass.Level_Infos[1].level.speed = 3.35f;
    glass.Level_Infos[1].level.bulletFrequency = 0.1f;
    glass.Level_Infos[1].level.itemProbailitys = {{ItemType::Coin, 30}, {ItemType::Trap, 25}, {ItemType::Warp, 6}};
    Find(maps, MapType::GlassWind)->unlock.need_item = {{ItemType::Shield, 2}, {ItemType::Magnet, 1}};
    MapInfo developer;
    developer.type = MapType::Developer;
    // The quote has to be escaped in JSON and the accented letter lies outside ASCII, so the round
    // trip covers both.
    developer.title = "Developer \"\u00e9\"";
    developer.unlock.need_map = {MapType::Wood, 100};
    developer.Level_Infos = {zorvik::testing::MakeLevel(0)};
    // Growing the vector may move its elements, so the glass reference must not be used after
    // this.
    maps.push_back(developer);
    return maps;
}

// The members of a parsed object in the order the text listed them (ordered_json keeps it).
std::vector<std::string> KeysInOrder(const nlohmann::ordered_json& obj) {
    std::vector<std::string> keys;
    for (auto it = obj.begin(); it != obj.end(); ++it) keys.push_back(it.key());
    return keys;
}

// Expects the reader to reject the text and hands back its message for the caller to search. A
// failure prints only the first 200 characters, as one caller passes 200000.
std::string Refused(std::string_view text) {
    CatalogueError error;
    auto maps = MapCatalogue::FromText(text, &error);
    EXPECT_FALSE(maps.has_value()) << text.substr(0, 200);
    return error.message;
}

std::string TempDir() {
    const char* base = std::getenv("ZORVIK_TEST_TMP");
    // An environment variable can move the scratch folder; without it, /tmp is used. Creating a
    // folder that already exists is no error.
    auto dir = std::filesystem::path(base ? base : "/tmp") / "world_tests";
    std::filesystem::create_directories(dir);
    return dir.string();
}

}  // namespace

TEST(MapCatalogue, RoundTripKeepsEveryRecord) {
    auto maps = RichCatalogue();
    std::string text = MapCatalogue::ToText(maps);
    CatalogueError error;
    auto back = MapCatalogue::FromText(text, &error);
    // A fatal check, because reading an empty optional on the next line would be undefined.
    ASSERT_TRUE(back.has_value()) << error.message;
    EXPECT_EQ(*back, maps);
    // Writing the loaded records again must give the same text, so repeated loading and saving
    // cannot make the file drift.
    EXPECT_EQ(MapCatalogue::ToText(*back), text);
}

TEST(MapCatalogue, WritesMembersInFileOrder) {
    std::string text = MapCatalogue::ToText(RichCatalogue());
    // The order is checked on the text itself, not on a parsed (possibly reordered) value.
    auto root = nlohmann::ordered_json::parse(text);
    ASSERT_EQ(KeysInOrder(root), std::vector<std::string>{"items"});
    const auto& map = root["items"][0];
    EXPECT_EQ(KeysInOrder(map), (std::vector<std::string>{"type", "title", "skyboxMat", "environmentPrefabs",
                                                           "environmentFlipPrefabs", "previewUIImage",
                                                           "reward_quarn", "unlock", "Level_Infos"}));
    EXPECT_EQ(KeysInOrder(map["unlock"]), (std::vector<std::string>{"need_map", "need_item"}));
    EXPECT_EQ(KeysInOrder(map["unlock"]["need_map"]), (std::vector<std::string>{"needType", "score"}));
    EXPECT_EQ(KeysInOrder(map["Level_Infos"][0]), (std::vector<std::string>{"score", "desc", "planes", "level"}));
    EXPECT_EQ(KeysInOrder(map["Level_Infos"][0]["level"]),
              (std::vector<std::string>{"speed", "minOffset", "maxOffset", "bulletFrequency", "itemFrequency",
                                        "itemProbailitys", "decoFrequency"}));
    EXPECT_EQ(KeysInOrder(map["Level_Infos"][0]["level"]["itemProbailitys"][0]),
              (std::vector<std::string>{"type", "Probaility"}));
    // The third map is GlassWind, the one to which RichCatalogue gives item needs; in the others
    // this list is empty.
    EXPECT_EQ(KeysInOrder(root["items"][2]["unlock"]["need_item"][0]),
              (std::vector<std::string>{"needType", "useCount"}));

    // Enumerations are integers; the text is indented; floats are short decimals.
    EXPECT_NE(text.find("\n    \"items\": ["), std::string::npos);
    EXPECT_NE(text.find("\"type\": 0,"), std::string::npos);
    EXPECT_NE(text.find("\"needType\": 9,"), std::string::npos);  // Glass: no required map
    EXPECT_NE(text.find("\"speed\": 3.35,"), std::string::npos);
    EXPECT_NE(text.find("\"bulletFrequency\": 0.1,"), std::string::npos);
    // A float widened to double before printing would show its rounding error: 0.1f would become
    // 0.10000000149011612, with seven zeros in a row.
    EXPECT_EQ(text.find("0000000"), std::string::npos);
}

// A single map can also be converted through the JSON library's own assignment and get, without
// the list around it. On this route a bad member is reported by a thrown library exception and not
// through CatalogueError.
TEST(MapCatalogue, AdlConversionsMatchTheCatalogueForm) {
    auto maps = RichCatalogue();
    nlohmann::ordered_json j = maps[0];
    EXPECT_EQ(j.get<MapInfo>(), maps[0]);
    j["Level_Infos"][1]["level"]["speed"] = "fast";
    try {
        (void)j.get<MapInfo>();
        // Reached only if get returned normally, so a wrongly accepted value cannot pass
        // unnoticed.
        FAIL() << "a string speed was accepted";
    } catch (const nlohmann::json::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Level_Infos[1].level.speed: expected a number"), std::string::npos)
            << e.what();
    }
}

TEST(MapCatalogue, MalformedTextIsRefusedWithAReason) {
    struct Case {
        std::string text;
        std::string reason;
    };
    // The rows go from the whole text inward to one member. The number 2.0 is refused although it
    // is whole, because JSON parses it as a floating-point value. 4294967296 is 2^32: cut to 32
    // bits it would become 0 and pass as Glass, so the range has to be checked before narrowing.
    // 18446744073709551615 would likewise turn into -1 if read as signed.
    const Case cases[] = {
        {"", "not valid JSON"},
        {"{\"items\": [", "not valid JSON"},
        {"[]", "expected an object"},
        {"{}", "missing member \"items\""},
        {"{\"items\": {}}", "items: expected an array"},
        {"{\"items\": [1]}", "items[0]: expected an object"},
        {"{\"items\": [{\"type\": 0}]}", "items[0]: missing member \"title\""},
        {"{\"items\": [{\"type\": \"Glass\"}]}", "items[0].type: expected an integer"},
        {"{\"items\": [{\"type\": 12}]}", "items[0].type: no map type has the value 12"},
        {"{\"items\": [{\"type\": -1}]}", "items[0].type: no map type has the value -1"},
        {"{\"items\": [{\"type\": 1e40}]}", "items[0].type: expected an integer"},
        {"{\"items\": [{\"type\": 2.0}]}", "items[0].type: expected an integer"},
        {"{\"items\": [{\"type\": 4294967296}]}", "items[0].type: integer out of range"},
        {"{\"items\": [{\"type\": 18446744073709551615}]}", "items[0].type: integer out of range"},
    };
    for (const Case& c : cases) {
        std::string message = Refused(c.text);
        // Searching for a part lets the message carry more around the reason, such as the parser's
        // own details.
        EXPECT_NE(message.find(c.reason), std::string::npos) << c.text << " -> " << message;
    }
}

TEST(MapCatalogue, MemberErrorsNameTheirPath) {
    auto maps = RichCatalogue();
    auto root = nlohmann::ordered_json::parse(MapCatalogue::ToText(maps));
    struct Case {
        std::function<void(nlohmann::ordered_json&)> damage;
        std::string reason;
    };
    // Both range rows use values that JSON itself can hold: 1e300 fits a double but not a float,
    // and 2147483648 is one more than the largest 32-bit int. The expected paths count from 0, so
    // Level_Infos[1] is level 2.
    const Case cases[] = {
        {[](auto& r) { r["items"][0]["Level_Infos"][1]["level"]["speed"] = 1e300; },
         "items[0].Level_Infos[1].level.speed: number out of range"},
        {[](auto& r) { r["items"][0]["Level_Infos"][0]["level"].erase("decoFrequency"); },
         "items[0].Level_Infos[0].level: missing member \"decoFrequency\""},
        {[](auto& r) { r["items"][0]["Level_Infos"][1]["level"]["itemProbailitys"][2]["type"] = 7; },
         "items[0].Level_Infos[1].level.itemProbailitys[2].type: no item type has the value 7"},
        {[](auto& r) { r["items"][0]["Level_Infos"][0]["planes"][0] = nullptr; },
         "items[0].Level_Infos[0].planes[0]: expected a string"},
        {[](auto& r) { r["items"][2]["unlock"]["need_item"][1]["useCount"] = "one"; },
         "items[2].unlock.need_item[1].useCount: expected an integer"},
        {[](auto& r) { r["items"][3]["unlock"]["need_map"] = nullptr; },
         "items[3].unlock.need_map: expected an object"},
        {[](auto& r) { r["items"][1]["reward_quarn"] = 2147483648LL; }, "items[1].reward_quarn: integer out of range"},
    };
    for (const Case& c : cases) {
        // Each case damages its own copy, so that one error cannot hide the next.
        auto damaged = root;
        c.damage(damaged);
        std::string message = Refused(damaged.dump());
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
}

TEST(MapCatalogue, TooDeepTextIsRefusedBeforeParsing) {
    // The outer object and 100 arrays nest 101 levels deep, past the limit of 64, though the
    // brackets are balanced and the text is valid JSON.
    std::string deep = "{\"items\": " + std::string(100, '[') + std::string(100, ']') + "}";
    EXPECT_NE(Refused(deep).find("nested deeper than 64"), std::string::npos);
    // A very deep document must not exhaust the stack either.
    std::string huge(200000, '[');
    // These brackets are never closed, so a parser would call the text invalid. Getting the depth
    // message instead shows that the depth is checked first.
    EXPECT_NE(Refused(huge).find("nested deeper"), std::string::npos);
}

TEST(MapCatalogue, ContentRulesAreChecked) {
    struct Case {
        std::function<void(std::vector<MapInfo>&)> damage;
        std::string reason;
    };
    using zorvik::testing::MakeLevel;
    // Each row breaks one rule on a catalogue that is otherwise valid. The chain has eight maps,
    // so the added copy of GlassWind lands at index 8. The maxOffset row sets minOffset to 0 as
    // well, because leaving it at 0.5 would also break the rule that minOffset must not exceed
    // maxOffset. Clearing the weights is an error only because MakeLevel sets an itemFrequency of
    // 0.3.
    const Case cases[] = {
        {[](auto& m) { m.push_back(m[2]); }, "items[8] (GlassWind): map listed more than once"},
        {[](auto& m) { m.erase(m.begin() + 4); }, "map Desert is missing"},
        {[](auto& m) { m[0].type = MapType::Max; }, "items[0] (Max): type Max is not a map"},
        {[](auto& m) { m[1].Level_Infos.clear(); }, "items[1] (GlassWet): no levels"},
        {[](auto& m) { m[1].Level_Infos[0].score = 5; }, "the first level must start at score 0"},
        {[](auto& m) { m[1].Level_Infos.push_back(MakeLevel(10, "")); }, "level 2 has an empty plane template name"},
        {[](auto& m) { m[1].Level_Infos[0].planes.clear(); }, "level 1 has no plane template"},
        {[](auto& m) { m[1].Level_Infos[0].level.maxOffset = 0, m[1].Level_Infos[0].level.minOffset = 0; },
         "level 1 needs a maxOffset above 0"},
        {[](auto& m) { m[1].Level_Infos[0].level.minOffset = 2; }, "minOffset above maxOffset"},
        {[](auto& m) { m[1].Level_Infos[0].level.speed = -1; }, "negative speed"},
        {[](auto& m) { m[1].Level_Infos[0].level.itemFrequency = 1.5f; }, "itemFrequency outside [0, 1]"},
        {[](auto& m) { m[1].Level_Infos[0].level.bulletFrequency = -0.1f; }, "bulletFrequency outside [0, 1]"},
        {[](auto& m) { m[1].Level_Infos[0].level.itemProbailitys.clear(); }, "places items but has no item weights"},
        {[](auto& m) { m[1].Level_Infos[0].level.itemProbailitys[0].Probaility = -3; }, "negative item weight"},
        {[](auto& m) { m[3].unlock.need_map = {MapType::Volcano, 1}; }, "unlock requires the map itself"},
        {[](auto& m) { m[3].unlock.need_map = {MapType::Developer, 1}; }, "unlock requires Developer, which is not"},
        {[](auto& m) { m[3].unlock.need_item = {{ItemType::Shield, -1}}; }, "negative unlock use count"},
        {[](auto& m) { m[3].title.clear(); }, "empty title"},
    };
    for (const Case& c : cases) {
        auto maps = MakeChainCatalogue();
        // The damage is done on the records, which ToText still writes out, so the same fault can
        // be given to the reader below.
        c.damage(maps);
        CatalogueError error;
        EXPECT_FALSE(MapCatalogue::Validate(maps, &error)) << c.reason;
        EXPECT_NE(error.message.find(c.reason), std::string::npos) << error.message;
        // The reader refuses the same content in text form.
        EXPECT_NE(Refused(MapCatalogue::ToText(maps)).find(c.reason), std::string::npos) << c.reason;
    }
    // Unsorted later thresholds and a level without items (and so without weights) are allowed.
    auto maps = MakeChainCatalogue();
    maps[0].Level_Infos = {zorvik::testing::MakeLevel(0), zorvik::testing::MakeLevel(50),
                           zorvik::testing::MakeLevel(20)};
    // Needed for the empty weights on the next line: with the frequency left at 0.3, the level
    // would place items without weights and be refused.
    maps[0].Level_Infos[2].level.itemFrequency = 0;
    maps[0].Level_Infos[2].level.itemProbailitys.clear();
    CatalogueError error;
    EXPECT_TRUE(MapCatalogue::Validate(maps, &error)) << error.message;
}

TEST(MapCatalogue, SaveThenLoadFromAFolderItCreates) {
    auto dir = std::filesystem::path(TempDir()) / "save_load" / "Saves";
    // Removing the parent too leaves two missing folder levels for Save to create, whatever an
    // earlier run left behind.
    std::filesystem::remove_all(dir.parent_path());
    std::string path = (dir / "level.json").string();
    auto maps = RichCatalogue();
    CatalogueError error;
    ASSERT_TRUE(MapCatalogue::Save(path, maps, &error)) << error.message;
    // A successful save must leave no file with the added suffix beside the target.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    auto back = MapCatalogue::Load(path, &error);
    ASSERT_TRUE(back.has_value()) << error.message;
    EXPECT_EQ(*back, maps);

    // A damaged file is refused, naming the file.
    std::ofstream(path, std::ios::trunc) << "{\"items\": [";
    EXPECT_FALSE(MapCatalogue::Load(path, &error).has_value());
    // Finding the path at position 0 means that the message begins with it.
    EXPECT_EQ(error.message.rfind(path, 0), 0u) << error.message;
    EXPECT_FALSE(MapCatalogue::Load((dir / "absent.json").string(), &error).has_value());
    EXPECT_NE(error.message.find("cannot read level catalogue"), std::string::npos);
}
