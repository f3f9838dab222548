/*
 * These tests pin down when a finished run opens further maps. Tests take a chain catalogue, edit
 * one requirement where needed and compare the result with the expected maps. Game-over tests pass
 * a FinishedRun through Facts() to MapsToOpenAtGameOver, while the item table fills RunUnlockFacts
 * by hand to reach IsUnlockConditionMet directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "CatalogueFixtures.h"
#include "world/LevelProgression.h"

using namespace zorvik;
using zorvik::testing::Find;
using zorvik::testing::MakeChainCatalogue;

namespace {

// A finished run: scores per map, item uses, and the maps already open.
struct FinishedRun {
    // A map without an entry counts as score 0 once read through Facts().
    std::map<MapType, int> scores;
    int shields = 0;
    int magnets = 0;
    std::set<MapType> unlocked{MapType::Glass};

    // The two lambdas capture this, so the run must outlive the returned facts, and later edits to
    // scores or unlocked show through them. The shield and magnet counts are copied here, so
    // changing them afterwards needs a new call.
    RunUnlockFacts Facts() const {
        RunUnlockFacts facts;
        facts.scoreOf = [this](MapType t) {
            auto it = scores.find(t);
            return it == scores.end() ? 0 : it->second;
        };
        facts.shieldUses = shields;
        facts.magnetUses = magnets;
        facts.isUnlocked = [this](MapType t) { return unlocked.count(t) > 0; };
        return facts;
    }
};

}  // namespace

TEST(GetUnlockList, MapsNamingThePlayedMapInCatalogueOrder) {
    auto maps = MakeChainCatalogue();
    // Snow now names Glass alongside GlassWet. The unusual score 50 lets the last check prove that
    // each listed condition is the one belonging to its map.
    Find(maps, MapType::Snow)->unlock.need_map = {MapType::Glass, 50};
    auto list = GetUnlockList(maps, MapType::Glass);
    // An ASSERT, because the lines below index the list and must not run on a shorter one.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].first, MapType::GlassWet);
    EXPECT_EQ(list[1].first, MapType::Snow);
    EXPECT_EQ(list[1].second.need_map.score, 50);
    EXPECT_TRUE(GetUnlockList(maps, MapType::Wood).empty());
    // Glass has no requirement (Max): asking for Max must not list it.
    EXPECT_TRUE(GetUnlockList(maps, MapType::Max).empty());
}

TEST(GetUnlockCondition, FirstMapRequiringTheType) {
    auto maps = MakeChainCatalogue();
    const UnlockCondition* next = GetUnlockCondition(maps, MapType::Volcano);
    ASSERT_NE(next, nullptr);
    // Compares addresses: the result must point into the caller's catalogue rather than at a copy,
    // so it is usable only while that vector stays alive and unresized.
    EXPECT_EQ(next, &Find(maps, MapType::Desert)->unlock);
    EXPECT_EQ(GetUnlockCondition(maps, MapType::Wood), nullptr);
    EXPECT_EQ(GetUnlockCondition(maps, MapType::Max), nullptr);
}

TEST(MapsToOpenAtGameOver, ScoreOnTheRequiredMapOpensTheNext) {
    auto maps = MakeChainCatalogue();
    FinishedRun run;
    // 9 and then 10 straddle the threshold: 9 opens nothing and 10 opens GlassWet, so reaching the
    // required score exactly is enough.
    run.scores[MapType::Glass] = 9;
    EXPECT_TRUE(MapsToOpenAtGameOver(maps, MapType::Glass, run.Facts()).empty());
    run.scores[MapType::Glass] = 10;
    EXPECT_EQ(MapsToOpenAtGameOver(maps, MapType::Glass, run.Facts()), std::vector<MapType>{MapType::GlassWet});
    // Only maps whose requirement names the map just played are candidates.
    run.scores[MapType::GlassWet] = 100;
    EXPECT_EQ(MapsToOpenAtGameOver(maps, MapType::Glass, run.Facts()), std::vector<MapType>{MapType::GlassWet});
}

TEST(MapsToOpenAtGameOver, AlreadyUnlockedMapIsNotOpenedAgain) {
    auto maps = MakeChainCatalogue();
    FinishedRun run;
    run.scores[MapType::Glass] = 50;
    // Score 50 is well past the 10 that opens GlassWet, so only its presence in the unlocked set
    // can explain the empty result.
    run.unlocked.insert(MapType::GlassWet);
    EXPECT_TRUE(MapsToOpenAtGameOver(maps, MapType::Glass, run.Facts()).empty());
}

TEST(MapsToOpenAtGameOver, TwoMapsOpenAtOnceInCatalogueOrder) {
    auto maps = MakeChainCatalogue();
    // Stone, listed after GlassWet, also opens from Glass.
    Find(maps, MapType::Stone)->unlock.need_map = {MapType::Glass, 5};
    FinishedRun run;
    // 12 meets both the 10 for GlassWet and the 5 for Stone.
    run.scores[MapType::Glass] = 12;
    EXPECT_EQ(MapsToOpenAtGameOver(maps, MapType::Glass, run.Facts()),
              (std::vector<MapType>{MapType::GlassWet, MapType::Stone}));
    // Reversing the catalogue reverses the order.
    std::vector<MapInfo> reversed(maps.rbegin(), maps.rend());
    EXPECT_EQ(MapsToOpenAtGameOver(reversed, MapType::Glass, run.Facts()),
              (std::vector<MapType>{MapType::Stone, MapType::GlassWet}));
}

TEST(MapsToOpenAtGameOver, CoinOnlyRequirementKeepsTheMapLocked) {
    auto maps = MakeChainCatalogue();
    // Coins are not among the facts a run reports, so a list holding nothing but a coin entry
    // cannot be met, whatever the score or the other item counts.
    Find(maps, MapType::GlassWet)->unlock.need_item = {{ItemType::Coin, 1}};
    FinishedRun run;
    run.scores[MapType::Glass] = 1000;
    run.shields = run.magnets = 99;
    EXPECT_TRUE(MapsToOpenAtGameOver(maps, MapType::Glass, run.Facts()).empty());
}

TEST(MapsToOpenAtGameOver, NeedMapMaxNeverOpens) {
    auto maps = MakeChainCatalogue();
    // With a required score of 0 the score cannot be what blocks the map; only the Max in need_map
    // keeps it closed.
    Find(maps, MapType::GlassWet)->unlock.need_map = {MapType::Max, 0};
    FinishedRun run;
    for (MapType t : kAllMaps) run.scores[t] = 1000;
    // Max is also tried as the played map, where a plain comparison with need_map would match.
    for (MapType played : {MapType::Glass, MapType::GlassWet, MapType::Developer, MapType::Max}) {
        auto opened = MapsToOpenAtGameOver(maps, played, run.Facts());
        // Counts GlassWet alone, because scores of 1000 may rightly open other maps in the chain.
        EXPECT_EQ(std::count(opened.begin(), opened.end(), MapType::GlassWet), 0) << MapTypeName(played);
    }
    EXPECT_FALSE(IsUnlockConditionMet(Find(maps, MapType::GlassWet)->unlock, run.Facts()));
}

TEST(IsUnlockConditionMet, ItemRequirements) {
    struct Case {
        std::vector<Need_Item> needs;
        int shields, magnets;
        bool met;
    };
    const Case cases[] = {
        {{}, 0, 0, true},
        {{{ItemType::Shield, 2}}, 1, 9, false},
        {{{ItemType::Shield, 2}}, 2, 0, true},
        {{{ItemType::Magnet, 1}}, 5, 0, false},
        {{{ItemType::Shield, 1}, {ItemType::Magnet, 1}}, 1, 0, false},
        {{{ItemType::Shield, 1}, {ItemType::Magnet, 1}}, 1, 1, true},
        {{{ItemType::Coin, 3}, {ItemType::Shield, 1}}, 1, 0, true},   // the coin entry is passed over
        {{{ItemType::Shield, 1}, {ItemType::Trap, 3}}, 1, 0, true},
        {{{ItemType::Warp, 1}, {ItemType::Trap, 1}}, 9, 9, false},    // nothing counted: stays closed
        {{{ItemType::Shield, 0}}, 0, 0, true},
    };
    for (const Case& c : cases) {
        // Each row needs 10 on Glass as well as its items, so the same row can be tried with the
        // score met and with it short.
        UnlockCondition condition{{MapType::Glass, 10}, c.needs};
        RunUnlockFacts facts;
        // Answers 10 for whichever map is asked. isUnlocked stays unset, so the condition check
        // has to decide without asking whether a map is open.
        facts.scoreOf = [](MapType) { return 10; };
        facts.shieldUses = c.shields;
        facts.magnetUses = c.magnets;
        EXPECT_EQ(IsUnlockConditionMet(condition, facts), c.met)
            << c.needs.size() << " needs, shields " << c.shields << ", magnets " << c.magnets;
        // One point short must fail even the rows whose items are met: score and items are both
        // required.
        facts.scoreOf = [](MapType) { return 9; };
        EXPECT_FALSE(IsUnlockConditionMet(condition, facts)) << "score short";
    }
}
