/*
 * Translates categories to names and back through one table, whose order must match the
 * enumeration's values.
 */
#include "progression/CategoryType.h"

namespace zorvik {

namespace {
constexpr std::array<std::string_view, 9> kNames = {"Cube",        "People",   "Car",     "Zombie",  "Airport",
                                                    "Celebration", "Citizens", "Fantasy", "Military"};
}  // namespace

std::string_view CategoryTypeName(CategoryType type) {
    // A negative value wraps to a huge index, so one comparison covers both ends: -1 and 9 both
    // give "Cube".
    auto i = static_cast<std::size_t>(type);
    return i < kNames.size() ? kNames[i] : kNames[0];
}

std::optional<CategoryType> CategoryTypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<CategoryType>(i);
    return std::nullopt;
}

}  // namespace zorvik
