#pragma once
// NavigationHint: what a selectable is to the keyboard and the gamepad in menus
// (see KeyboardNavigation). Without one a shown, reachable selectable takes part
// in the focus order and nothing more.

#include "platform/core/Component.h"

namespace zorvik {

class NavigationHint : public Component {
    ZV_COMPONENT(NavigationHint)
public:
    // Takes the focus when its screen comes up, so Enter presses it at once
    // (START, RETRY, a dialog's OK).
    bool firstFocus = false;
    // Pressed by Escape or the gamepad's B while reachable: the screen's way back
    // (CLOSE, BACK, NO).
    bool backsOut = false;
    // Never focused: buttons of the run itself, which have keys of their own
    // (Up jumps, Enter hops), so the keys stay the run's.
    bool neverFocused = false;

    static NavigationHint& On(GameObject& object);
};

}  // namespace zorvik
