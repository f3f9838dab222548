#pragma once
// The death effect of the game scene: the bursts, the flash and the edge glows
// that show how a run ended.

namespace zorvik {

class DeathEffect;
class PlayerController;

// Creates the "DeathEffect" object with its parts and hands it to `player`.
DeathEffect& AddDeathEffect(PlayerController& player);

}  // namespace zorvik
