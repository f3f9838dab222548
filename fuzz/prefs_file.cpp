// Feeds arbitrary bytes to the stored-preferences file reader. A file it accepts
// must encode back to a file that decodes to the same values.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/prefs/PlayerPrefs.h"

using zorvik::PlayerPrefs;

namespace {
bool Same(const PlayerPrefs::Entry& a, const PlayerPrefs::Entry& b) {
    if (a.key != b.key || a.type != b.type) return false;
    switch (a.type) {
        case PlayerPrefs::Entry::Type::Int: return a.intValue == b.intValue;
        case PlayerPrefs::Entry::Type::String: return a.stringValue == b.stringValue;
        case PlayerPrefs::Entry::Type::Float:
            return a.floatValue == b.floatValue || (a.floatValue != a.floatValue && b.floatValue != b.floatValue);
    }
    return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<PlayerPrefs::Entry> entries;
    std::string error;
    if (!PlayerPrefs::Decode(text, entries, error)) {
        if (error.empty() || !entries.empty()) std::abort();  // a refusal says why and yields nothing
        return 0;
    }
    std::vector<PlayerPrefs::Entry> again;
    if (!PlayerPrefs::Decode(PlayerPrefs::Encode(entries), again, error)) std::abort();
    if (again.size() != entries.size()) std::abort();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!Same(entries[i], again[i])) std::abort();
    return 0;
}
