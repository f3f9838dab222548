#pragma once
// The start screen of the "Main" scene: the start and settings buttons, the
// character button, and the panel of what opens a locked map.

namespace zorvik {

class StartScreen;
class Transform;
class UIManager;

StartScreen& BuildStartScreen(Transform* root, UIManager& ui);

}  // namespace zorvik
