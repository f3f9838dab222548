#pragma once
// The in-run pieces of the HUD: the button pad (jump-up, magnet, shield), the
// row of buff icons with their countdowns, and the next-map progress line in
// the header.

#include "platform/math/Vector.h"

namespace zorvik {

class HudScreen;
class Transform;

// The buff icons' row, top left under the pause button (its top-left corner and
// its height). Whatever else shows at the top left starts below it, so that
// neither hides the other.
inline const Vector2 kBuffRowTopLeft{30, -350};
inline constexpr float kBuffRowHeight = 214;

// `root` is the screens canvas; the HUD's header and its marker layer must have been built.
void BuildKeyPadScreen(Transform* root, HudScreen& hud);

}  // namespace zorvik
