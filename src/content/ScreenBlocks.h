#pragma once
// The building blocks of the screens: placing a widget on the 1080x1920
// reference canvas, the outlined label that stays readable over any sky, the
// palette, the action button, covers and dialogs, and the small motions that
// bring panels and figures to life. Every screen's builder uses these, so the
// screens look like one game.
//
// Sizes are units of the reference canvas. Every touch target is at least 130
// units on its short side; panels stay inside 900 x 1300 units so they fit the
// narrowest (9:19.5) and the shortest (3:4) screens the canvas scales to.

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace zorvik {

class AnimatorController;
class Image;

namespace palette {
inline const Color kPanel = Color::Hex(0x1B2438);
inline const Color kDim{0, 0, 0, 0.62f};
inline const Color kBand{0.04f, 0.06f, 0.11f, 0.58f};
inline const Color kGo = Color::Hex(0x39B45A);
inline const Color kAction = Color::Hex(0xF2A93B);
inline const Color kPlain = Color::Hex(0xE8ECF4);
inline const Color kInk = Color::Hex(0x141A26);
inline const Color kGold = Color::Hex(0xFFD54A);
}  // namespace palette

inline const Vector2 kTop{0.5f, 1}, kBottom{0.5f, 0}, kCentre{0.5f, 0.5f};
// The least height of a label's box, in font sizes.
inline constexpr float kLineHeight = 1.25f;

inline RectTransform& RT(Component& c) { return *RectTransform::Of(c.gameObject()); }
inline RectTransform& RT(GameObject& g) { return *RectTransform::Of(g); }

// Anchors `rt` at one point of its parent and sizes it.
void Place(RectTransform& rt, Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot = {0.5f, 0.5f});

// Bold text that takes no taps; white with a dark outline unless told otherwise.
// Its box is made at least a line high.
Text& Label(Transform* parent, std::string name, std::string_view text, int size, Vector2 anchor, Vector2 position,
            Vector2 box, Color color = Color::white(), bool outlined = true);

// A rounded button with a bold dark caption.
Button& ActionButton(Transform* parent, std::string name, std::string_view label, Vector2 anchor, Vector2 position,
                     Vector2 size, Color color);

// The same, calling `handler` on `target` when pressed.
template <class T>
Button& Action(Transform* parent, std::string name, std::string_view label, Vector2 anchor, Vector2 position,
               Vector2 size, Color color, T& target, void (T::*handler)()) {
    Button& b = ActionButton(parent, std::move(name), label, anchor, position, size, color);
    b.onClick().AddListener(&target, handler);
    return b;
}

// What a button is to the keyboard and the gamepad (see KeyboardNavigation):
// the one Enter presses when its screen comes up, the way back Escape presses,
// or a button of the run that menus never focus.
Button& FirstFocus(Button& b);
Button& BacksOut(Button& b);
Button& NeverFocused(Button& b);

// A full-screen object; with `blocks` it takes every tap under it.
GameObject& Cover(Transform* parent, std::string name, Color color, bool blocks = true);

// A dimmed cover with a centred panel (named "Panel") that grows in each time
// the cover is shown; returns the cover, `panel` gets the panel.
GameObject& Dialog(Transform* parent, std::string name, Vector2 size, Transform*& panel);

// `object` grows in from a smaller, transparent pose each time it is shown.
void OpenMotion(GameObject& object, float closedScale = 0.8f);

// Idle at rest scale, and a short pulse by the name the screens play.
std::shared_ptr<const AnimatorController> PulseController(const std::string& state, float peak, float length);

// A hidden holder for the rows a screen copies; it lives with the scene.
GameObject& RowTemplates(Transform* root, std::string name);

// The coin as every screen shows it: a gold disc `size` units wide marked "Q";
// it takes no taps.
Image& CoinBadge(Transform* parent, std::string name, Vector2 anchor, Vector2 position, float size);

// A row of a picture ("Image") and a line ("Text"), as the condition lists copy.
GameObject& IconRow(Transform* parent, std::string name, Vector2 size, int fontSize);

// The object a screen's behaviour lives on: a child of the switchboard's object,
// always active, so the screen hears its events while its widgets are hidden.
GameObject& ScreenHolder(Component& switchboard, std::string name);

}  // namespace zorvik
