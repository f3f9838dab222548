/*
 * Checks how a score selects a level and how a level number leads back to its entry.
 * LevelIndexForScore picks the number, LevelChangeForScore applies the same rule but answers only
 * when the level differs from the current one, and LevelInfoAt resolves the number within a map.
 * The lists are built by hand, so unsorted and empty ones can be tried too.
 */
#include <gtest/gtest.h>

#include "CatalogueFixtures.h"
#include "world/LevelProgression.h"

using namespace zorvik;
using zorvik::testing::MakeLevel;

namespace {

std::vector<LevelInfo> Thresholds(std::initializer_list<int> scores) {
    std::vector<LevelInfo> levels;
    for (int s : scores) levels.push_back(MakeLevel(s));
    return levels;
}

struct LevelCase {
    std::vector<int> thresholds;
    int score;
    // Counted from 1, so a list with no reached entry, or no entry, still expects 1 and not 0.
    int level;
};

}  // namespace

TEST(LevelIndexForScore, LastReachedEntryInListOrder) {
    const LevelCase cases[] = {
        {{0, 30, 80}, 0, 1},    {{0, 30, 80}, 29, 1},  {{0, 30, 80}, 30, 2},  {{0, 30, 80}, 79, 2},
        {{0, 30, 80}, 80, 3},   {{0, 30, 80}, 5000, 3},
        {{0, 30, 80}, -1, 1},   // below every threshold: level 1
        {{10, 30}, 5, 1},       // none reached: still level 1
        {{0, 80, 30}, 80, 3},   // unsorted: the last qualifying entry wins...
        {{0, 80, 30}, 50, 3},   // ...even when an earlier, higher entry is not reached
        {{0, 80, 30}, 29, 1},
        {{30, 0}, 40, 2},       // a 0 threshold late in the list shadows the first entry
        {{}, 100, 1},
    };
    for (const LevelCase& c : cases) {
        std::vector<LevelInfo> levels;
        for (int s : c.thresholds) levels.push_back(MakeLevel(s));
        EXPECT_EQ(LevelIndexForScore(levels, c.score), c.level)
            << "score " << c.score << " over " << ::testing::PrintToString(c.thresholds);
    }
}

TEST(LevelChangeForScore, SameLevelGivesNoChange) {
    auto levels = Thresholds({0, 30, 80});
    EXPECT_EQ(LevelChangeForScore(levels, 1, 0), std::nullopt);
    EXPECT_EQ(LevelChangeForScore(levels, 1, 29), std::nullopt);
    EXPECT_EQ(LevelChangeForScore(levels, 2, 31), std::nullopt);
    // A threshold counts as reached at its exact score: 29 stays on level 1, 30 gives level 2.
    EXPECT_EQ(LevelChangeForScore(levels, 1, 30), 2);
    EXPECT_EQ(LevelChangeForScore(levels, 1, 90), 3);  // jumps straight past level 2
    EXPECT_EQ(LevelChangeForScore(levels, 3, 10), 1);  // a lower score lowers the level by the same rule
}

TEST(LevelInfoAt, CountsFromOneAndRefusesOutOfRange) {
    MapInfo map;
    map.Level_Infos = Thresholds({0, 30, 80});
    // Comparing pointers shows that the result is the map's own entry and not a copy, so it is
    // valid only while Level_Infos is left unchanged.
    EXPECT_EQ(LevelInfoAt(&map, 1), &map.Level_Infos[0]);
    EXPECT_EQ(LevelInfoAt(&map, 3), &map.Level_Infos[2]);
    EXPECT_EQ(LevelInfoAt(&map, 0), nullptr);
    EXPECT_EQ(LevelInfoAt(&map, 4), nullptr);
    EXPECT_EQ(LevelInfoAt(nullptr, 1), nullptr);
}

TEST(FindMap, FirstEntryOfTheTypeOrNone) {
    auto maps = zorvik::testing::MakeChainCatalogue();
    MapInfo second = maps[3];
    second.title = "duplicate";
    maps.push_back(second);
    ASSERT_NE(FindMap(maps, maps[3].type), nullptr);
    EXPECT_NE(FindMap(maps, maps[3].type)->title, "duplicate");
    // Developer is a real map type, but the chain catalogue holds playable maps only, so the
    // search finds nothing.
    EXPECT_EQ(FindMap(maps, MapType::Developer), nullptr);
    EXPECT_EQ(FindMap(maps, MapType::Max), nullptr);
}
