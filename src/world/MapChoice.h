#pragma once
// MapChoice: a map named by a person (the command line's --map), matched against the
// playable maps of the catalogue by enumeration name or by title, in any case:
// "volcano", "GLASSWET" and "wet glass" all find their map.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "world/MapInfo.h"
#include "world/MapType.h"

namespace zorvik {

// The playable map called `text`, or none.
std::optional<MapType> FindPlayableMap(std::string_view text, const std::vector<MapInfo>& catalogue);
// The playable maps as a person would write them, in unlock order:
// "Glass, GlassWet (\"Wet Glass\"), ...".
std::string PlayableMapList(const std::vector<MapInfo>& catalogue);

}  // namespace zorvik
