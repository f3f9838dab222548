#pragma once
// The map catalogue: each map's look references, reward, unlock rule and levels.
// Field names are the catalogue file's member names, so they keep their historic spelling
// (`Probaility`, `itemProbailitys`, `Level_Infos`, `reward_quarn`).
//
// Assets (plane templates, the sky material, scenery templates, the card picture) are
// referenced by name; the scene resolves a name through the template library or the
// material and sprite tables. An empty name means "not set".

#include <cstdint>
#include <string>
#include <vector>

#include "world/ItemType.h"
#include "world/MapType.h"

namespace zorvik {

// A relative weight of one item kind among the items a level places.
struct ItemProbability {
    ItemType type = ItemType::None;
    float Probaility = 0;

    bool operator==(const ItemProbability&) const = default;
};

// The tuning of one level.
struct Level {
    float speed = 0;            // plane speed, world units per second
    float minOffset = 0;        // smallest gap between neighbouring planes of a row
    float maxOffset = 0;        // largest gap; also scales the magnet reach against level 1
    float bulletFrequency = 0;  // chance of each volley position being filled; > 0 offers the jump-up key
    float itemFrequency = 0;    // chance in [0, 1] that a plane's chosen slot gets an item
    std::vector<ItemProbability> itemProbailitys;
    float decoFrequency = 0;    // chance in [0, 1] that a slot gets a decoration

    bool operator==(const Level&) const = default;
};

struct LevelInfo {
    std::int32_t score = 0;           // score on this map from which the level applies
    std::string desc;                 // for authors; nothing reads it
    std::vector<std::string> planes;  // plane template names; a name listed twice is picked twice as often
    Level level;

    bool operator==(const LevelInfo&) const = default;
};

// A score needed on another map; needType Max means no such requirement.
struct Need_Map {
    MapType needType = MapType::Max;
    std::int32_t score = 0;

    bool operator==(const Need_Map&) const = default;
};

// How often an item must have been used during the run. Only Shield and Magnet uses are counted.
struct Need_Item {
    ItemType needType = ItemType::None;
    std::int32_t useCount = 0;

    bool operator==(const Need_Item&) const = default;
};

struct UnlockCondition {
    Need_Map need_map;
    std::vector<Need_Item> need_item;

    bool operator==(const UnlockCondition&) const = default;
};

struct MapInfo {
    MapType type = MapType::Max;
    std::string title;                   // display name on cards, captions and messages
    std::string skyboxMat;               // sky material name
    std::string environmentPrefabs;      // scenery template for the normal camera
    std::string environmentFlipPrefabs;  // scenery template for the mirrored camera
    std::string previewUIImage;          // card picture name
    std::int32_t reward_quarn = 0;       // coins paid when the map opens
    UnlockCondition unlock;
    std::vector<LevelInfo> Level_Infos;  // ascending by score, the first from 0

    bool operator==(const MapInfo&) const = default;
};

}  // namespace zorvik
