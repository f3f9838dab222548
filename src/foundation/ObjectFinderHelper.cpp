#include "foundation/ObjectFinderHelper.h"

namespace zorvik {

std::optional<std::string_view> ObjectFinderHelper::GetType() const {
    // Component types are known to the engine by name only, and all of them live
    // in the game's own module; a name from another module resolves to nothing.
    if (typeString.empty() || assembly != kAssemblyName) return std::nullopt;
    return std::string_view(typeString);
}

}  // namespace zorvik
