/*
 * Converts map and item enumerations to names and back from names or stored integers. Values
 * outside the range give an empty name or nullopt.
 */
#include "world/MapType.h"

#include "world/ItemType.h"

namespace zorvik {

namespace {
// The position is the enumeration value, so the order must follow MapType.
constexpr std::array<std::string_view, 10> kMapNames = {
    "Glass", "GlassWet", "GlassWind", "Volcano", "Desert", "Snow", "Stone", "Wood", "Developer", "Max",
};
constexpr std::array<std::string_view, 7> kItemNames = {
    "None", "Coin", "BigCoin", "Shield", "Magnet", "Trap", "Warp",
};
}  // namespace

std::string_view MapTypeName(MapType type) {
    auto i = static_cast<std::int64_t>(type);
    return i >= 0 && i < static_cast<std::int64_t>(kMapNames.size()) ? kMapNames[static_cast<std::size_t>(i)]
                                                                      : std::string_view{};
}

// The match is exact, and "Max" is accepted as a name.
std::optional<MapType> MapTypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kMapNames.size(); ++i)
        if (kMapNames[i] == name) return static_cast<MapType>(i);
    return std::nullopt;
}

// The range is checked before narrowing to 32 bits; otherwise 4294967296 could wrap to 0 and pass
// as Glass. 9 gives Max, 10 gives nullopt.
std::optional<MapType> MapTypeFromInt(std::int64_t value) {
    if (value < 0 || value > static_cast<std::int64_t>(MapType::Max)) return std::nullopt;
    return static_cast<MapType>(value);
}

std::string_view ItemTypeName(ItemType type) {
    auto i = static_cast<std::int64_t>(type);
    return i >= 0 && i < static_cast<std::int64_t>(kItemNames.size()) ? kItemNames[static_cast<std::size_t>(i)]
                                                                       : std::string_view{};
}

std::optional<ItemType> ItemTypeFromInt(std::int64_t value) {
    // Warp is the upper bound, so an item added after it is refused until this moves.
    if (value < 0 || value > static_cast<std::int64_t>(ItemType::Warp)) return std::nullopt;
    return static_cast<ItemType>(value);
}

}  // namespace zorvik
