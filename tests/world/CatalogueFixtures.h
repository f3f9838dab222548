#pragma once
// Small catalogues for the world tests.

#include <string>
#include <vector>

#include "world/MapInfo.h"

namespace zorvik::testing {

inline LevelInfo MakeLevel(int score, std::string plane = "Plane_Test_Medium") {
    LevelInfo info;
    info.score = score;
    info.desc = "threshold " + std::to_string(score);
    info.planes = {std::move(plane)};
    info.level.speed = 2;
    info.level.minOffset = 0.5f;
    info.level.maxOffset = 1.5f;
    info.level.itemFrequency = 0.3f;
    info.level.itemProbailitys = {{ItemType::Coin, 10}};
    info.level.decoFrequency = 0.2f;
    return info;
}

// One map of each playable type with one level; map k (k > 0) opens with score 10 on map k-1.
inline std::vector<MapInfo> MakeChainCatalogue() {
    std::vector<MapInfo> maps;
    for (MapType type : kAllMaps) {
        if (!IsPlayableMap(type)) continue;
        MapInfo map;
        map.type = type;
        map.title = std::string(MapTypeName(type));
        map.reward_quarn = 10 * static_cast<int>(type);
        if (type != MapType::Glass) map.unlock.need_map = {static_cast<MapType>(static_cast<int>(type) - 1), 10};
        map.Level_Infos = {MakeLevel(0)};
        maps.push_back(map);
    }
    return maps;
}

inline MapInfo* Find(std::vector<MapInfo>& maps, MapType type) {
    for (MapInfo& m : maps)
        if (m.type == type) return &m;
    return nullptr;
}

}  // namespace zorvik::testing
