#pragma once
// The start screen's map selector: the carousel of map cards and other games'
// cards with its arrow buttons, the chapter title over it, and under it the entry
// price and the tap hint of the settled card.

namespace zorvik {

class StartScreen;
class Transform;
class UIManager;

void BuildMapSelector(Transform* root, UIManager& ui, StartScreen& start);

}  // namespace zorvik
