#pragma once
// MapData: what a card of the map selector stands for, a map or another game.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/render/Texture2D.h"
#include "world/MapType.h"
#include "world/MoreGameData.h"

namespace zorvik {

enum class MapDataType : std::int32_t { MoreGame = 0, Map = 1, Max = 2 };

struct MapGameData {
    std::string title;
    std::shared_ptr<Texture2D> image;
    MapType type = MapType::Max;
};

class MapData : public Behaviour {
    ZV_COMPONENT(MapData)
public:
    MapDataType type = MapDataType::Max;
    MoreGameData moreGamedata;
    MapGameData mapGameData;
};

}  // namespace zorvik
