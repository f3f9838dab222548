#pragma once
// The screens of the "Main" scene: the UIManager and every panel it shows, built
// as widgets on two canvases (the screens, and the loading cover above them).

namespace zorvik {

class GameManager;
class UIManager;

UIManager& BuildMainScreens(GameManager& game);

}  // namespace zorvik
