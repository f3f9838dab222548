#pragma once
// The in-run pieces of the HUD: the button pad (jump-up, magnet, shield), the
// row of buff icons with their countdowns, and the next-map progress line in
// the header.

namespace zorvik {

class HudScreen;
class Transform;

// `root` is the screens canvas; the HUD's header and its marker layer must have been built.
void BuildKeyPadScreen(Transform* root, HudScreen& hud);

}  // namespace zorvik
