#pragma once
// Every item and decoration template's look at once, a family a row (hazards,
// pick-ups, scenery) on a plane-coloured floor, seen from the play camera's angle:
// for whoever authors them (`--scene ItemLineup`), and to check at a glance that
// the three families read apart.

namespace zorvik {

class World;

inline constexpr const char* kItemLineupSceneName = "ItemLineup";

// Registers the scene. GameContent must be loaded first.
void RegisterItemLineupScene(World& world);

}  // namespace zorvik
