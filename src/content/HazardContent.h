#pragma once
// The hazards' part of the game scene: the bullet manager that the game
// controller fires volleys through.

namespace zorvik {

class BulletManager;
class GameManager;

// Creates the "bulletManager" object with the bullet template and hands it to `game`.
BulletManager& AddBulletManager(GameManager& game);

}  // namespace zorvik
