/*
 * Answers questions about the map catalogue from its arguments alone, keeping nothing between
 * calls. A score becomes a level counted from 1, which LevelInfoAt turns back into an entry. At
 * game over, MapsToOpenAtGameOver takes the maps whose requirement names the map just played,
 * drops those already open and tests the rest with IsUnlockConditionMet. Returned pointers lead
 * into the caller's catalogue, so they hold only while that vector is unchanged.
 */
#include "world/LevelProgression.h"

namespace zorvik {

const MapInfo* FindMap(const std::vector<MapInfo>& catalogue, MapType type) {
    for (const MapInfo& map : catalogue)
        if (map.type == type) return &map;
    return nullptr;
}

int LevelIndexForScore(const std::vector<LevelInfo>& levels, int score) {
    int n = 1;
    // The scan goes on after a miss, so a later entry wins: thresholds 0, 100, 50 with a score of
    // 60 give level 3.
    for (std::size_t k = 0; k < levels.size(); ++k)
        if (score >= levels[k].score) n = static_cast<int>(k) + 1;
    return n;
}

std::optional<int> LevelChangeForScore(const std::vector<LevelInfo>& levels, int currentLevel, int score) {
    int n = LevelIndexForScore(levels, score);
    if (n == currentLevel) return std::nullopt;
    return n;
}

const LevelInfo* LevelInfoAt(const MapInfo* map, int level) {
    if (!map || level < 1 || static_cast<std::size_t>(level) > map->Level_Infos.size()) return nullptr;
    return &map->Level_Infos[static_cast<std::size_t>(level) - 1];
}

UnlockList GetUnlockList(const std::vector<MapInfo>& catalogue, MapType type) {
    UnlockList list;
    // Max in a requirement means no map is needed, so without this exit a query for Max would list
    // the maps that ask for none.
    if (type == MapType::Max) return list;
    for (const MapInfo& map : catalogue) {
        if (map.unlock.need_map.needType != type) continue;
        bool listed = false;  // a dictionary keeps one entry per map
        for (const auto& entry : list) listed = listed || entry.first == map.type;
        if (!listed) list.emplace_back(map.type, map.unlock);
    }
    return list;
}

const UnlockCondition* GetUnlockCondition(const std::vector<MapInfo>& catalogue, MapType type) {
    if (type == MapType::Max) return nullptr;
    for (const MapInfo& map : catalogue)
        if (map.unlock.need_map.needType == type) return &map.unlock;
    return nullptr;
}

bool IsUnlockConditionMet(const UnlockCondition& condition, const RunUnlockFacts& run) {
    const Need_Map& need = condition.need_map;
    if (need.needType == MapType::Max) return false;
    bool mapOk = run.scoreOf && run.scoreOf(need.needType) >= need.score;

    bool itemsOk = condition.need_item.empty();
    for (const Need_Item& item : condition.need_item) {
        int used = 0;
        if (item.needType == ItemType::Shield)
            used = run.shieldUses;
        else if (item.needType == ItemType::Magnet)
            used = run.magnetUses;
        else
            continue;  // only shield and magnet uses are counted
        // Asked for 2 shields and 1 magnet, a run with 3 shields and no magnet passes the first
        // entry, then stops at 0 < 1: one short item fails the whole list.
        if (used < item.useCount) {
            itemsOk = false;
            break;
        }
        itemsOk = true;
    }
    return mapOk && itemsOk;
}

std::vector<MapType> MapsToOpenAtGameOver(const std::vector<MapInfo>& catalogue, MapType played,
                                          const RunUnlockFacts& run) {
    std::vector<MapType> opened;
    for (const auto& [type, condition] : GetUnlockList(catalogue, played)) {
        if (run.isUnlocked && run.isUnlocked(type)) continue;
        if (IsUnlockConditionMet(condition, run)) opened.push_back(type);
    }
    return opened;
}

}  // namespace zorvik
