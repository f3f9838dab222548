#pragma once
// The HUD of the "Main" scene: the header band with the title, score, coins and
// best score, the level-change caption, the layer of the decorations' floating
// markers, and the in-run pieces (the button pad, the buff icons, the next-map
// progress line).

namespace zorvik {

class HudScreen;
class Transform;
class UIManager;

// `root` is the screens canvas; built first, so the markers lie behind everything.
HudScreen& BuildHudScreen(Transform* root, UIManager& ui);

}  // namespace zorvik
