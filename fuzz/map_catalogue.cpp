// The level catalogue reader on arbitrary text: it must answer with maps or an error,
// never crash, and whatever it accepts must survive a write and a second read unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "world/MapCatalogue.h"
#include "world/MapLook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    zorvik::CatalogueError error;
    auto maps = zorvik::MapCatalogue::FromText(text, &error);
    if (maps) {
        auto again = zorvik::MapCatalogue::FromText(zorvik::MapCatalogue::ToText(*maps), &error);
        if (!again || *again != *maps) std::abort();
    } else if (error.message.empty()) {
        std::abort();  // a refusal must say why
    }
    // The look file shares the reader's building blocks.
    zorvik::LookError lookError;
    (void)zorvik::MapLookCatalogue::FromText(text, &lookError);
    return 0;
}
