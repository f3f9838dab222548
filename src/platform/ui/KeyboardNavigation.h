#pragma once
// KeyboardNavigation: menus played with the keyboard or a gamepad. The event
// system runs it each frame after the pointer.
//
// - Down, Tab and the D-pad's down move the focus to the next button in reading
//   order (top to bottom, then left to right), Up and the D-pad's up to the one
//   before; the first such press shows the focus where it is without moving it.
// - Enter and the gamepad's A press the focused button; with none focused they
//   press the screen's first-focus button (START, RETRY) at once.
// - Escape and the gamepad's B press the reachable button that backs out
//   (CLOSE, BACK); where there is none the keys are left to the game.
// Only buttons a finger could reach take part: shown, interactable, on screen
// and under no cover, so a dialog's buttons are the only ones while it is up.
// In a scroll view a finger could reach, its buttons take part though scrolled
// out of sight, and so do the rows of its content that hold no button (a list
// to read); they come in their own order where the view stands, and the focused
// one is scrolled into view as the focus moves.
// A key that a menu answered is consumed (Input::Consume), so the run behind
// never reads it as a tap. Where no button takes part (a run being played) the
// keys are left alone. Left and Right are never read here: they belong to the
// screens that scroll sideways.
//
// The focus is drawn as a frame around the button, in a canvas of its own over
// every other, from the first navigation key until the pointer is pressed.

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Geometry.h"
#include "platform/ui/CanvasRenderList.h"

namespace zorvik {

class RectTransform;
class ScrollRect;
class Selectable;

class KeyboardNavigation {
public:
    void Process();

    // The focused button's object (null when none).
    GameObject* focused() const { return focus_.Get(); }
    // Whether the focus frame is drawn this frame.
    bool frameShown() const;
    // Sorting order of the frame's canvas: over every screen and cover.
    static constexpr int kFrameSortingOrder = 1000;

private:
    // The buttons and rows that take part, in reading order; returns their count.
    std::size_t Collect();
    void AddScrollRows(ScrollRect& scroll);
    // Whether a finger could reach `object`: through its scroll view when it has one.
    bool Reachable(GameObject& object, ScrollRect* scroll);
    bool ReachableView(ScrollRect& scroll);
    int IndexOfFocus() const;
    int FirstFocusIndex() const;
    // Keeps the focus on a button that still takes part, or moves it to the screen's first.
    void KeepFocus();
    // Moves the focus to candidate `at`, scrolling it into view.
    void FocusOn(int at);
    void Press(GameObject& target);
    void DrawFrame();
    void HideFrame();

    Ref<GameObject> focus_;
    bool showFrame_ = false;
    Ref<GameObject> frame_;
    std::vector<GameObject*> candidates_;
    std::vector<Rect> rects_;           // of candidates_, the same order
    std::vector<ScrollRect*> scrolls_;  // the scroll view each is in, or null; the same order
    CanvasRenderList list_;
    std::vector<RaycastResult> hits_;
};

}  // namespace zorvik
