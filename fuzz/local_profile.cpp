// Feeds arbitrary bytes as the local profile file ("<id> <name>"): a line it
// accepts has an id and a name, reads back the same when written again, and can
// go into the leaderboards' JSON (whose writer throws on text that is not UTF-8).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/services/LocalProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto player = zorvik::ParseLocalProfile(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!player) return 0;
    if (player->id.empty() || player->name.empty()) std::abort();
    const auto again = zorvik::ParseLocalProfile(player->id + ' ' + player->name + '\n');
    if (!again || again->id != player->id || again->name != player->name) std::abort();
    try {
        (void)nlohmann::json{{"id", player->id}, {"name", player->name}}.dump();
    } catch (const nlohmann::json::exception&) {
        std::abort();
    }
    return 0;
}
