#pragma once
// The catalogue rules that LevelManager applies: which level a score reaches, which maps a
// map's score can open, and which of those open at the end of a run. Pure functions over
// the catalogue, so the rules are tested without a scene.

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "world/MapInfo.h"

namespace zorvik {

// The first catalogue entry of `type`, none when the catalogue has none.
const MapInfo* FindMap(const std::vector<MapInfo>& catalogue, MapType type);

// Level (counted from 1) in force at `score`: the position of the last entry, in list order,
// whose threshold the score reaches; 1 when none does. The list need not be sorted.
int LevelIndexForScore(const std::vector<LevelInfo>& levels, int score);

// The level `score` moves the run to, none when it stays `currentLevel` (no event, no plane touched).
std::optional<int> LevelChangeForScore(const std::vector<LevelInfo>& levels, int currentLevel, int score);

// Entry `level` - 1 of the map's levels, none for a missing map or a level out of range.
const LevelInfo* LevelInfoAt(const MapInfo* map, int level);

// The maps whose unlock requirement names `type`, with their conditions, in catalogue order
// (the dictionary of LevelManager.GetUnlockList, keeping insertion order). Max names nothing.
using UnlockList = std::vector<std::pair<MapType, UnlockCondition>>;
UnlockList GetUnlockList(const std::vector<MapInfo>& catalogue, MapType type);

// The condition of the first map whose requirement names `type`: what the map after it asks.
const UnlockCondition* GetUnlockCondition(const std::vector<MapInfo>& catalogue, MapType type);

// What a finished run brings to the map-opening check.
struct RunUnlockFacts {
    std::function<int(MapType)> scoreOf;        // the run's score on a map (the score service keeps one per map)
    int shieldUses = 0;                         // shields used during the run
    int magnetUses = 0;                         // magnets used during the run
    std::function<bool(MapType)> isUnlocked;    // the stored unlock flag
};

// Whether `condition` is met by the run: the required map's score is reached and every counted
// item requirement (Shield, Magnet) is used often enough. A list made only of other item kinds is
// never met; an empty list asks nothing; a Max requirement is never met.
bool IsUnlockConditionMet(const UnlockCondition& condition, const RunUnlockFacts& run);

// The maps that open at game over after a run on `played`, in catalogue order. Maps already
// unlocked are left out. The caller queues them for announcement and stores their flags.
std::vector<MapType> MapsToOpenAtGameOver(const std::vector<MapInfo>& catalogue, MapType played,
                                          const RunUnlockFacts& run);

}  // namespace zorvik
