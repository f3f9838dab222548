#pragma once
// The share dialog of the game-over screen.

namespace zorvik {

class SharePanel;
class Transform;
class UIManager;

SharePanel& BuildSharePanel(Transform* root, UIManager& ui);

}  // namespace zorvik
