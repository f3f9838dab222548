// Feeds arbitrary bytes to the achievement list reader and to a stored achievement's
// progress. A refusal says why; an accepted list has a key per achievement and no
// key twice, and a stored state writes and reads back to itself.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "progression/AchievementCatalogue.h"
#include "progression/AchievementRecords.h"

using namespace zorvik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string why;
    if (auto list = AchievementCatalogue::FromText(text, &why)) {
        std::set<std::string> keys;
        for (const AchievementInfromation& a : list->items)
            if (a.Key.empty() || !keys.insert(a.Key).second) std::abort();
    } else if (why.empty()) {
        std::abort();
    }
    if (auto state = AchievementState::FromJson(text)) {
        auto again = AchievementState::FromJson(state->ToJson());
        if (!again) std::abort();
        // NaN never equals itself; anything else must come back as it was.
        if (!std::isnan(state->Progress) && !(*again == *state)) std::abort();
    }
    return 0;
}
