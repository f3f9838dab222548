#pragma once
// The catalogue file: {"items": [map, ...]} in catalogue order, UTF-8, pretty-printed.
// The game ships content/level.json in this form; LevelManager exports and imports the same
// form under the data folder ("/Saves/level.json") for authoring.
//
// A file is accepted only when it parses and every record is complete and well-typed, and
// when the content keeps the promises the game relies on (see Validate). Anything else is
// refused with one message naming what is wrong and where; nothing throws.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "world/JsonFields.h"
#include "world/MapInfo.h"

namespace zorvik {

struct CatalogueError {
    std::string message;
};

class MapCatalogue {
public:
    // Catalogue files are small; anything larger is refused before it is read.
    static constexpr std::size_t kMaxFileBytes = 4u << 20;

    [[nodiscard]] static std::optional<std::vector<MapInfo>> FromText(std::string_view text,
                                                                      CatalogueError* error = nullptr);
    // The same checks on text already parsed (with ParseOrderedJson, as FromText does).
    [[nodiscard]] static std::optional<std::vector<MapInfo>> FromJson(const OrderedJson& root,
                                                                      CatalogueError* error = nullptr);
    [[nodiscard]] static std::optional<std::vector<MapInfo>> Load(const std::string& path,
                                                                  CatalogueError* error = nullptr);

    // Pretty-printed {"items": [...]} text, four-space indent, members in file order.
    static std::string ToText(const std::vector<MapInfo>& maps);
    // Writes ToText(maps) to `path`, creating its folder; the old file is replaced only once
    // the new one is completely written.
    [[nodiscard]] static bool Save(const std::string& path, const std::vector<MapInfo>& maps,
                                   CatalogueError* error = nullptr);

    // The promises the game relies on:
    // - every map type is a real map (not Max), and each playable map is listed exactly once;
    //   Developer may be listed once;
    // - every map has a title and at least one level, the first applying from score 0;
    // - every level has at least one plane template (no empty names), sane tuning
    //   (speed and gaps >= 0, minOffset <= maxOffset, frequencies in [0, 1], weights >= 0,
    //   at least one weight when items can appear), and level 1's maxOffset is above 0
    //   because the magnet reach is scaled by it;
    // - an unlock requirement names another map of the catalogue, with scores, use counts
    //   and the reward not negative.
    [[nodiscard]] static bool Validate(const std::vector<MapInfo>& maps, CatalogueError* error = nullptr);
};

}  // namespace zorvik
