#pragma once
// The character categories, in display order. A category's name is also the key
// of the achievement that counts its unlocked characters.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zorvik {

enum class CategoryType : std::int32_t {
    Cube = 0,
    People = 1,
    Car = 2,
    Zombie = 3,
    Airport = 4,
    Celebration = 5,
    Citizens = 6,
    Fantasy = 7,
    Military = 8,
};

inline constexpr std::array<CategoryType, 9> kAllCategories = {
    CategoryType::Cube,    CategoryType::People,      CategoryType::Car,
    CategoryType::Zombie,  CategoryType::Airport,     CategoryType::Celebration,
    CategoryType::Citizens, CategoryType::Fantasy,    CategoryType::Military,
};

// "Cube", "People", ...; "Cube" for a value outside the enumeration.
std::string_view CategoryTypeName(CategoryType type);
// The category called exactly `name`, or nullopt.
std::optional<CategoryType> CategoryTypeFromName(std::string_view name);

}  // namespace zorvik
