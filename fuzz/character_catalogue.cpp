// Feeds arbitrary bytes to the character list reader: a refusal names what is
// wrong; an accepted list has no name twice and no negative price.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "content/CharacterCatalogue.h"

using namespace zorvik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CharacterCatalogueError error;
    auto categories = CharacterCatalogue::FromText(text, &error);
    if (!categories) {
        if (error.message.empty()) std::abort();
        return 0;
    }
    std::set<std::string> names;
    for (const auto& category : *categories)
        for (const auto& character : category.characters)
            if (!names.insert(character.name).second || character.price < 0) std::abort();
    return 0;
}
