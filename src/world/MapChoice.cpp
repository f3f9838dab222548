/*
 * Matches typed text to a playable map and lists the names that can be typed. Both functions walk
 * kAllMaps, so that order, not the catalogue's, decides the result; the catalogue only supplies
 * titles, and a map missing from it can still be found by its enumeration name.
 */
#include "world/MapChoice.h"

#include <algorithm>
#include <cctype>

namespace zorvik {
namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from `b` as `a`
    // has. The casts matter because std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

const MapInfo* InfoOf(MapType type, const std::vector<MapInfo>& catalogue) {
    for (const MapInfo& info : catalogue)
        if (info.type == type) return &info;
    return nullptr;
}

}  // namespace

std::optional<MapType> FindPlayableMap(std::string_view text, const std::vector<MapInfo>& catalogue) {
    text = Trimmed(text);
    // Blank text would otherwise match a map with an empty title.
    if (text.empty()) return std::nullopt;
    for (MapType type : kAllMaps) {
        if (!IsPlayableMap(type)) continue;
        const MapInfo* info = InfoOf(type, catalogue);
        if (SameIgnoringCase(text, MapTypeName(type)) || (info && SameIgnoringCase(text, info->title))) return type;
    }
    return std::nullopt;
}

std::string PlayableMapList(const std::vector<MapInfo>& catalogue) {
    std::string out;
    for (MapType type : kAllMaps) {
        if (!IsPlayableMap(type)) continue;
        if (!out.empty()) out += ", ";
        out += MapTypeName(type);
        const MapInfo* info = InfoOf(type, catalogue);
        // This comparison respects case, so a title differing from the name only in case is still
        // shown.
        if (info && !info->title.empty() && info->title != MapTypeName(type)) out += " (\"" + info->title + "\")";
    }
    return out;
}

}  // namespace zorvik
