#pragma once
// The map cards' pictures, painted from each map's own palette: its sky, a field
// of its planes in their three widths and side colour fading into its haze, its
// start platform in front, and a motif of the map in its accent colour (rain,
// wind, a volcano, dunes, snow, boulders, trees, code) so the maps tell apart at
// a glance. Registered in the texture library under the catalogue's
// previewUIImage names; painted once per process.

#include <vector>

#include "platform/render/Texture2D.h"
#include "world/MapInfo.h"
#include "world/MapLook.h"

namespace zorvik::MapPreviews {

// The pictures' size in pixels, which is the card picture's size on the canvas.
inline constexpr int kWidth = 480;
inline constexpr int kHeight = 300;

Texture2DRef Paint(const MapLook& look);
// Paints and registers the picture of every catalogue map that has a look and none yet.
void Register(const std::vector<MapInfo>& catalogue, const std::vector<MapLook>& looks);

}  // namespace zorvik::MapPreviews
