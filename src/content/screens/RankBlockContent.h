#pragma once
// The game-over screen's rank block: the place line with its medal, and the
// players just ahead and just behind with their avatars.

namespace zorvik {

class GameOverScreen;
class Transform;
class UIManager;

void BuildRankBlock(Transform* root, UIManager& ui, GameOverScreen& over);

}  // namespace zorvik
