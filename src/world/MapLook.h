#pragma once
// How each map looks, beyond what the catalogue references by name: the palette the
// content builders give the plane templates, the sky gradient, the fog, and the start
// platform's look. Read from content/maps.json, {"items": [look, ...]}, one per map card.
//
// Planes of the three widths get different colours, but width and score already tell them
// apart (a small plane scores 3, a medium 2, a large 1), so no rule depends on telling colours apart.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math/Geometry.h"
#include "world/JsonFields.h"
#include "world/MapType.h"

namespace zorvik {

// What a start platform can be made of (StartPlatformLook::shape).
inline constexpr std::array<std::string_view, 6> kStartPlatformShapes = {"Slab", "Rock", "Dune", "Ice", "Crate", "Grid"};

struct StartPlatformLook {
    std::string object;  // child of the start platform that shows this look (FirstPlanType.go)
    std::string shape;   // one of kStartPlatformShapes: what the content builder makes it of
    Color top;
    Color side;

    bool operator==(const StartPlatformLook&) const = default;
};

struct MapLook {
    MapType type = MapType::Max;
    Color planeSmall;   // top face of the narrowest planes
    Color planeMedium;
    Color planeLarge;
    Color planeSide;    // side faces of every plane
    Color accent;       // trims, the map's props, its caption tint
    Color skyTop;       // sky gradient, zenith
    Color skyBottom;    // sky gradient, horizon
    Color fog;
    float fogDensity = 0;
    StartPlatformLook startPlatform;

    bool operator==(const MapLook&) const = default;
};

void to_json(nlohmann::ordered_json& j, const StartPlatformLook& value);
void from_json(const nlohmann::ordered_json& j, StartPlatformLook& value);
void to_json(nlohmann::ordered_json& j, const MapLook& value);
void from_json(const nlohmann::ordered_json& j, MapLook& value);
bool JsonRead(const OrderedJson& j, StartPlatformLook& out, JsonReadContext& ctx);
bool JsonRead(const OrderedJson& j, MapLook& out, JsonReadContext& ctx);

// Colours are written "#RRGGBB" (or "#RRGGBBAA" when not opaque).
std::string ColorToHex(Color color);
std::optional<Color> ColorFromHex(std::string_view text);

struct LookError {
    std::string message;
};

class MapLookCatalogue {
public:
    static constexpr std::size_t kMaxFileBytes = 1u << 20;

    // Accepted only with exactly one look for each of the nine map cards.
    [[nodiscard]] static std::optional<std::vector<MapLook>> FromText(std::string_view text,
                                                                      LookError* error = nullptr);
    // The same checks on text already parsed (with ParseOrderedJson, as FromText does).
    [[nodiscard]] static std::optional<std::vector<MapLook>> FromJson(const OrderedJson& root,
                                                                      LookError* error = nullptr);
    [[nodiscard]] static std::optional<std::vector<MapLook>> Load(const std::string& path,
                                                                  LookError* error = nullptr);
    static std::string ToText(const std::vector<MapLook>& looks);

    static const MapLook* Find(const std::vector<MapLook>& looks, MapType type);
};

}  // namespace zorvik
