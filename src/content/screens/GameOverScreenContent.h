#pragma once
// The game-over screen of the "Main" scene: the new-record badge, the caption,
// the continue button with its coin, ad and wait faces, the retry button, and
// the blocking cover with the countdown of a free continue.

namespace zorvik {

class GameOverScreen;
class Transform;
class UIManager;

GameOverScreen& BuildGameOverScreen(Transform* root, UIManager& ui);

}  // namespace zorvik
