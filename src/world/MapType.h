#pragma once
// The game's maps. Max means "none".

#include <cstdint>
#include <string_view>

namespace zorvik {

enum class MapType : std::int32_t {
    Glass = 0,
    GlassWet = 1,
    GlassWind = 2,
    Volcano = 3,
    Desert = 4,
    Snow = 5,
    Stone = 6,
    Wood = 7,
    Developer = 8,
    Max = 9,
};

// The enumeration name, which is also the map's stored unlock key; "Max" for Max.
constexpr std::string_view MapTypeName(MapType type) {
    switch (type) {
        case MapType::Glass: return "Glass";
        case MapType::GlassWet: return "GlassWet";
        case MapType::GlassWind: return "GlassWind";
        case MapType::Volcano: return "Volcano";
        case MapType::Desert: return "Desert";
        case MapType::Snow: return "Snow";
        case MapType::Stone: return "Stone";
        case MapType::Wood: return "Wood";
        case MapType::Developer: return "Developer";
        case MapType::Max: return "Max";
    }
    return "Max";
}

}  // namespace zorvik
