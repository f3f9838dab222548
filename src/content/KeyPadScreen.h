#pragma once
// The in-run pieces of the "Main" screens: the button pad (jump-up, magnet,
// shield), the row of buff icons with their countdowns, the next-map progress
// line in the header, and the start screen's panel of what opens a locked map.

namespace zorvik {

class Transform;
class UIManager;

// `root` is the screens canvas; the header must have been built.
void BuildKeyPadScreen(Transform* root, UIManager& ui);

}  // namespace zorvik
