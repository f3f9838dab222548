#pragma once
// The item kinds that lie on planes. Only Shield and Magnet are kept in stock and used
// from the keypad; their per-run use counts feed the map unlock rules.

#include <cstdint>
#include <optional>
#include <string_view>

namespace zorvik {

enum class ItemType : std::int32_t {
    None = 0,
    Coin = 1,
    BigCoin = 2,
    Shield = 3,
    Magnet = 4,
    Trap = 5,
    Warp = 6,
};

std::string_view ItemTypeName(ItemType type);
// The enumeration value for an integer from a file, none when it names no value.
std::optional<ItemType> ItemTypeFromInt(std::int64_t value);

}  // namespace zorvik
