/*
 * Holds the game's own level.json and maps.json to rules of design that the loaders do not
 * enforce. The ShippedCatalogue fixture loads the levels once, and its tests read them to check
 * names, the unlock chain and a difficulty that rises within each map and from map to map. The
 * looks are loaded in a separate test, which measures colour contrast and distance. A failure here
 * usually calls for a decision about the content, not only about the code.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "world/LevelProgression.h"
#include "world/MapCatalogue.h"
#include "world/MapLook.h"

using namespace zorvik;

namespace {

// The build has to define this macro as a string literal holding the content folder, without a
// slash at its end.
const std::string kContent = ZORVIK_CONTENT_DIR;

std::string ReadFile(const std::string& path) {
    // Binary mode keeps line endings as they are on disk, which a byte-for-byte comparison needs.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Shares one loaded catalogue among its tests. They see it only through const references, so no
// test can change what a later one reads and their order does not matter.
class ShippedCatalogue : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        CatalogueError error;
        auto loaded = MapCatalogue::Load(kContent + "/level.json", &error);
        ASSERT_TRUE(loaded.has_value()) << error.message;
        maps_ = new std::vector<MapInfo>(std::move(*loaded));
    }
    static void TearDownTestSuite() {
        delete maps_;
        maps_ = nullptr;
    }
    const std::vector<MapInfo>& maps() const { return *maps_; }
    const MapInfo& map(MapType type) const {
        const MapInfo* m = FindMap(*maps_, type);
        EXPECT_NE(m, nullptr) << MapTypeName(type);
        return *m;
    }

    static inline std::vector<MapInfo>* maps_ = nullptr;
};

// Chance that a plane's slot ends up with a trap: the item frequency times the trap's share.
float TrapChance(const Level& level) {
    float total = 0, trap = 0;
    for (const ItemProbability& p : level.itemProbailitys) {
        total += p.Probaility;
        if (p.type == ItemType::Trap) trap += p.Probaility;
    }
    // With a frequency of 0.3 and weights of 30 for coins, 25 for traps and 6 for warps, the
    // chance is 0.3 * 25 / 61, about 0.12. A level without weights gives 0 instead of dividing by
    // zero.
    return total > 0 ? level.itemFrequency * trap / total : 0;
}

// Share of narrow planes among a level's templates.
float SmallShare(const LevelInfo& info) {
    int small = 0;
    for (const std::string& name : info.planes) small += name.ends_with("_Small");
    // The division needs at least one plane; the catalogue's own rules refuse a level that has
    // none.
    return static_cast<float>(small) / static_cast<float>(info.planes.size());
}

}  // namespace

TEST_F(ShippedCatalogue, AllNineMapsInEnumerationOrder) {
    // Fatal, because the loop indexes the maps by positions in kAllMaps and would run past the end
    // of a shorter list.
    ASSERT_EQ(maps().size(), kAllMaps.size());
    for (std::size_t i = 0; i < kAllMaps.size(); ++i) {
        EXPECT_EQ(maps()[i].type, kAllMaps[i]);
        EXPECT_FALSE(maps()[i].title.empty());
        EXPECT_GE(maps()[i].Level_Infos.size(), 5u) << MapTypeName(kAllMaps[i]);
        EXPECT_LE(maps()[i].Level_Infos.size(), 8u) << MapTypeName(kAllMaps[i]);
    }
}

TEST_F(ShippedCatalogue, FileIsInTheWritersExactForm) {
    // Loading and writing back reproduces the shipped text byte for byte (bar the final newline),
    // so authors can export from the game and diff against the file.
    EXPECT_EQ(MapCatalogue::ToText(maps()) + "\n", ReadFile(kContent + "/level.json"));
}

TEST_F(ShippedCatalogue, AssetReferencesFollowOneNamingScheme) {
    const std::set<std::string> sizes = {"Small", "Medium", "Large"};
    for (const MapInfo& m : maps()) {
        const std::string name(MapTypeName(m.type));
        EXPECT_EQ(m.skyboxMat, "Sky_" + name);
        EXPECT_EQ(m.environmentPrefabs, "Environment_" + name);
        EXPECT_EQ(m.environmentFlipPrefabs, "Environment_" + name + "_Flip");
        EXPECT_EQ(m.previewUIImage, "Preview_" + name);
        for (const LevelInfo& info : m.Level_Infos)
            for (const std::string& plane : info.planes) {
                // The closing underscore separates maps whose names begin alike: "Plane_Glass_"
                // does not match a plane of GlassWet.
                const std::string prefix = "Plane_" + name + "_";
                // Fatal, because substr on the next line throws if the name is shorter than the
                // prefix.
                ASSERT_EQ(plane.rfind(prefix, 0), 0u) << plane;
                EXPECT_EQ(sizes.count(plane.substr(prefix.size())), 1u) << plane;
            }
    }
}

// The loader accepts unsorted thresholds, and the last reached entry in the list sets the level.
// Only with rising thresholds is that also the highest level reached.
TEST_F(ShippedCatalogue, ThresholdsRiseStrictly) {
    for (const MapInfo& m : maps())
        for (std::size_t k = 1; k < m.Level_Infos.size(); ++k)
            EXPECT_GT(m.Level_Infos[k].score, m.Level_Infos[k - 1].score) << MapTypeName(m.type) << " level " << k + 1;
}

TEST_F(ShippedCatalogue, UnlockChainReachesEveryMapFromGlass) {
    EXPECT_EQ(map(MapType::Glass).unlock.need_map.needType, MapType::Max);
    EXPECT_TRUE(map(MapType::Glass).unlock.need_item.empty());
    // Follow "the map after this one" from Glass; it must visit every other map once.
    std::vector<MapType> order{MapType::Glass};
    // Maps each required map to the one that it opens, the reverse of how need_map is stored.
    std::map<MapType, const MapInfo*> next;
    for (const MapInfo& m : maps()) {
        if (m.unlock.need_map.needType == MapType::Max) continue;
        // A second map with the same requirement would overwrite the first in next and drop it
        // from the walk.
        EXPECT_EQ(next.count(m.unlock.need_map.needType), 0u) << "two maps follow " << MapTypeName(m.type);
        next[m.unlock.need_map.needType] = &m;
    }
    while (next.count(order.back())) order.push_back(next[order.back()]->type);
    // Glass requires nothing and each other map names one requirement, so the walk cannot return
    // to a map it has visited. Equal sizes therefore mean that all were reached.
    EXPECT_EQ(order.size(), kAllMaps.size());

    // Shows that at least one item need exists; without one, the check on item types would pass
    // without testing anything.
    bool anyItemNeed = false;
    for (const MapInfo& m : maps()) {
        if (m.type == MapType::Glass) continue;
        EXPECT_GT(m.unlock.need_map.score, 0) << MapTypeName(m.type);
        EXPECT_GT(m.reward_quarn, 0) << MapTypeName(m.type);
        for (const Need_Item& need : m.unlock.need_item) {
            // Only these two uses are counted; anything else would lock the map for good.
            EXPECT_TRUE(need.needType == ItemType::Shield || need.needType == ItemType::Magnet);
            anyItemNeed = true;
        }
        // The required score must be reachable: it lies within the required map's levels.
        const MapInfo& required = map(m.unlock.need_map.needType);
        // The last level has no upper end, so scores above its threshold still belong to it. The
        // bound allows twice that threshold: 200 if the last level starts at 100.
        EXPECT_LE(m.unlock.need_map.score, required.Level_Infos.back().score * 2) << MapTypeName(m.type);
    }
    EXPECT_TRUE(anyItemNeed);
    // Rewards grow along the chain.
    for (std::size_t i = 2; i < order.size(); ++i)
        EXPECT_GT(map(order[i]).reward_quarn, map(order[i - 1]).reward_quarn) << MapTypeName(order[i]);
}

TEST_F(ShippedCatalogue, GlassStartsGentle) {
    const MapInfo& glass = map(MapType::Glass);
    // No bullets on the first levels, no traps at the very start, the widest planes first.
    EXPECT_EQ(glass.Level_Infos[0].level.bulletFrequency, 0);
    EXPECT_EQ(glass.Level_Infos[1].level.bulletFrequency, 0);
    EXPECT_EQ(TrapChance(glass.Level_Infos[0].level), 0);
    EXPECT_EQ(SmallShare(glass.Level_Infos[0]), 0);
    for (const MapInfo& m : maps()) {
        if (m.type == MapType::Glass || m.type == MapType::Developer) continue;
        EXPECT_GT(m.Level_Infos[0].level.speed, glass.Level_Infos[0].level.speed) << MapTypeName(m.type);
    }
}

TEST_F(ShippedCatalogue, EachMapGetsHarderLevelByLevel) {
    for (const MapInfo& m : maps()) {
        for (std::size_t k = 1; k < m.Level_Infos.size(); ++k) {
            const Level& a = m.Level_Infos[k - 1].level;
            const Level& b = m.Level_Infos[k].level;
            const std::string where = std::string(MapTypeName(m.type)) + " level " + std::to_string(k + 1);
            // Speed alone has to rise at every level; the other measures may stay level but not
            // fall.
            EXPECT_GT(b.speed, a.speed) << where;
            EXPECT_GE(b.maxOffset, a.maxOffset) << where;
            EXPECT_GE(b.bulletFrequency, a.bulletFrequency) << where;
            // The small margin absorbs float rounding, which can make two equal shares differ
            // slightly when their weights are written differently.
            EXPECT_GE(TrapChance(b), TrapChance(a) - 1e-6f) << where;
            EXPECT_GE(SmallShare(m.Level_Infos[k]), SmallShare(m.Level_Infos[k - 1])) << where;
        }
    }
}

TEST_F(ShippedCatalogue, LaterMapsAreHarderThanEarlierOnes) {
    // Compare playable maps along the chain at their first and last levels.
    for (int i = 1; i < 8; ++i) {
        // The chain's order is taken from the enumeration values 0 to 7, which leaves out
        // Developer at 8.
        const MapInfo& easier = map(static_cast<MapType>(i - 1));
        const MapInfo& harder = map(static_cast<MapType>(i));
        // Maps may have different numbers of levels, so first is compared with first and last with
        // last, not level by level.
        for (bool last : {false, true}) {
            const Level& a = last ? easier.Level_Infos.back().level : easier.Level_Infos.front().level;
            const Level& b = last ? harder.Level_Infos.back().level : harder.Level_Infos.front().level;
            const std::string where = std::string(MapTypeName(harder.type)) + (last ? " last" : " first");
            EXPECT_GT(b.speed, a.speed) << where;
            EXPECT_GT(b.minOffset, a.minOffset) << where;
            EXPECT_GE(b.bulletFrequency, a.bulletFrequency) << where;
            // Runs the other way from the rest: items may become rarer on later maps, never more
            // frequent.
            EXPECT_LE(b.itemFrequency, a.itemFrequency) << where;
            EXPECT_GE(b.decoFrequency, a.decoFrequency) << where;
        }
    }
    // Bullets only ever take a minority of the volley positions.
    for (const MapInfo& m : maps())
        for (const LevelInfo& info : m.Level_Infos) EXPECT_LE(info.level.bulletFrequency, 0.5f);
}

TEST_F(ShippedCatalogue, DeveloperFieldIsAQuietShowcase) {
    // The Developer card opens a panel; its field only shows behind it, so it has no bullets.
    for (const LevelInfo& info : map(MapType::Developer).Level_Infos) EXPECT_EQ(info.level.bulletFrequency, 0);
    EXPECT_EQ(map(MapType::Developer).unlock.need_map.needType, MapType::Wood);
}

namespace {

// Undoes the sRGB encoding, since luminance adds up amounts of light: an encoded 0.5 is only about
// 0.21 in linear light.
double Linear(float c) { return c <= 0.04045f ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double Luminance(Color c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }
double Contrast(Color a, Color b) {
    double la = Luminance(a), lb = Luminance(b);
    // With the lighter colour on top, the ratio is at least 1 and the order of the arguments does
    // not matter. White on black gives 1.05 / 0.05 = 21, and two equal colours give 1.
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}
// Straight-line distance over channels from 0 to 1, ignoring alpha. The limit of 0.15 used below
// is about 38 of 255 steps if only one channel differs.
double Distance(Color a, Color b) { return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b)); }

}  // namespace

// Reads maps.json by itself and does not use the fixture, so it still runs when the level
// catalogue fails to load.
TEST(ShippedLooks, OneReadableLookPerMap) {
    LookError error;
    auto looks = MapLookCatalogue::Load(kContent + "/maps.json", &error);
    ASSERT_TRUE(looks.has_value()) << error.message;
    EXPECT_EQ(MapLookCatalogue::ToText(*looks) + "\n", ReadFile(kContent + "/maps.json"));
    for (MapType type : kAllMaps) {
        const MapLook* look = MapLookCatalogue::Find(*looks, type);
        // Fatal, because the checks that follow read through this pointer.
        ASSERT_NE(look, nullptr) << MapTypeName(type);
        const std::string name(MapTypeName(type));
        EXPECT_EQ(look->startPlatform.object, "FirstPlane_" + name);
        // Planes stand out against the horizon they are seen against, and the three widths differ.
        for (Color plane : {look->planeSmall, look->planeMedium, look->planeLarge})
            EXPECT_GE(Contrast(plane, look->skyBottom), 1.8) << name;
        EXPECT_GE(Contrast(look->startPlatform.top, look->skyBottom), 1.5) << name;
        EXPECT_GE(Distance(look->planeSmall, look->planeMedium), 0.15) << name;
        EXPECT_GE(Distance(look->planeMedium, look->planeLarge), 0.15) << name;
    }
    // Every map has its own plane colour.
    for (std::size_t i = 0; i < looks->size(); ++i)
        for (std::size_t j = i + 1; j < looks->size(); ++j)
            EXPECT_GE(Distance((*looks)[i].planeMedium, (*looks)[j].planeMedium), 0.15)
                << MapTypeName((*looks)[i].type) << " / " << MapTypeName((*looks)[j].type);
}
