// Feeds arbitrary bytes to the app settings reader (names, store ids, the version
// page): a refusal says why, and an accepted version page is one the game may fetch.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "content/AppContent.h"
#include "platform/net/HttpGet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string why;
    if (auto app = zorvik::AppContent::Parse(text, &why)) {
        if (!app->VERSION_CHECK_PAGE.empty() && !zorvik::HttpGet::IsAllowedAddress(app->VERSION_CHECK_PAGE)) std::abort();
    } else if (why.empty()) {
        std::abort();
    }
    return 0;
}
