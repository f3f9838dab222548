#pragma once

namespace zorvik {

class World;

// Registers the game scene "Main": camera pivot and camera, light, the start
// platform with its per-map looks, the player, the game controller and the
// level manager. GameContent must be loaded first.
void RegisterMainScene(World& world);

}  // namespace zorvik
