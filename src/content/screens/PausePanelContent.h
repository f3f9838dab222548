#pragma once
// The pause panel of the "Main" scene, on its own canvas over the screens.

namespace zorvik {

class Pause;
class UIManager;

Pause& BuildPausePanel(UIManager& ui);

}  // namespace zorvik
