// The level catalogue and map look readers on arbitrary text: each must answer with
// maps or an error, never crash, and whatever the level reader accepts must survive
// a write and a second read unchanged.
//
// The text is parsed once, as both readers' FromText parse it, and the parsed value
// goes to each reader's FromJson: parsing the same bytes twice was half the cost of
// an input.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/json/JsonText.h"
#include "world/MapCatalogue.h"
#include "world/MapLook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    zorvik::JsonError parseError;
    const auto root = zorvik::ParseOrderedJson(text, &parseError);
    if (!root) {
        if (parseError.message.empty()) std::abort();  // a refusal must say why
        return 0;
    }
    zorvik::CatalogueError error;
    auto maps = zorvik::MapCatalogue::FromJson(*root, &error);
    if (maps) {
        auto again = zorvik::MapCatalogue::FromText(zorvik::MapCatalogue::ToText(*maps), &error);
        if (!again || *again != *maps) std::abort();
    } else if (error.message.empty()) {
        std::abort();
    }
    zorvik::LookError lookError;
    if (!zorvik::MapLookCatalogue::FromJson(*root, &lookError) && lookError.message.empty()) std::abort();
    return 0;
}
