#pragma once

namespace zorvik {

class World;

// Registers the game scene "Main": camera pivot and camera, light, the start
// platform with its per-map looks, the player, the game controller and the
// level manager. GameContent must be loaded first.
void RegisterMainScene(World& world);

// The app-wide objects every scene starts with (the saved-game store first, then
// the app settings, score, wallet, sound, rewards, coupons, ads, purchases, items
// and characters). The first of each becomes its Instance and survives scene
// loads; the copies a later load brings destroy themselves.
void BuildAppObjects();

}  // namespace zorvik
