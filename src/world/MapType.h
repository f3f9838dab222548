#pragma once
// The maps of the game. The enumeration name doubles as the stored-preference key of
// the map's unlock flag ("Volcano" = 1 once opened), so the names are part of the save format.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zorvik {

enum class MapType : std::int32_t {
    Glass = 0,      // always unlocked
    GlassWet = 1,
    GlassWind = 2,
    Volcano = 3,
    Desert = 4,
    Snow = 5,
    Stone = 6,
    Wood = 7,
    Developer = 8,  // a card: selecting it opens the developer panel instead of a run
    Max = 9,        // none: no map selected, no required map, or a card that is not a map
};

// Every map with a card in the selector, in enumeration order (Developer included).
inline constexpr std::array<MapType, 9> kAllMaps = {
    MapType::Glass, MapType::GlassWet, MapType::GlassWind, MapType::Volcano, MapType::Desert,
    MapType::Snow,  MapType::Stone,    MapType::Wood,      MapType::Developer,
};

// The maps a run is played on: every map but Developer and Max.
constexpr bool IsPlayableMap(MapType type) {
    return static_cast<std::int32_t>(type) >= 0 && static_cast<std::int32_t>(type) < 8;
}

// "Glass" ... "Developer", "Max"; an empty view for a value outside the enumeration.
std::string_view MapTypeName(MapType type);
std::optional<MapType> MapTypeFromName(std::string_view name);
// The enumeration value for an integer from a file (Max included), none when it names no value.
std::optional<MapType> MapTypeFromInt(std::int64_t value);

}  // namespace zorvik
