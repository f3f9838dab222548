#pragma once
// The panels of the "Main" scene that sit over the screens: the pause panel,
// the continue countdown, the back-key handler, and the motions that bring
// the dialogs and the HUD figures to life. Built after the screens.

namespace zorvik {

class UIManager;

void BuildMainPanels(UIManager& ui);

}  // namespace zorvik
