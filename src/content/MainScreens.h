#pragma once
// The screens of the "Main" scene: the UIManager switchboard and every screen it
// holds, each built by its own builder in src/content/screens/, on the screens
// canvas, with the pause panel and the loading cover on canvases above it.

namespace zorvik {

class GameManager;
class UIManager;

UIManager& BuildMainScreens(GameManager& game);

}  // namespace zorvik
