#pragma once
// The live UI as a script sees it: every active object under an enabled root
// canvas, named by its object path ("ScreensCanvas/StoreUI/Panel/CloseButton"),
// with its kind, the text it shows (rich-text tags removed), its rectangle on
// screen and whether the pointer can work it. Scripts and UI dumps resolve names
// here at the frame the step runs, so renaming or moving a screen's code never
// breaks them as long as the object names hold.

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Geometry.h"

namespace zorvik {

class GameObject;

enum class WidgetKind : std::uint8_t {
    Canvas, Panel, Button, Toggle, Input, Dropdown, Scrollbar, ScrollView, Carousel, Text, Image, RawImage
};

struct WidgetInfo {
    GameObject* object = nullptr;  // valid for the frame it was collected in
    std::string path;
    WidgetKind kind = WidgetKind::Panel;
    std::string text;
    Rect rect;                     // screen pixels, origin bottom left
    bool interactable = false;     // a selectable that takes the pointer now
};

class WidgetQuery {
public:
    // Every shown UI object, parents before children, canvases in drawing order.
    static void Collect(std::vector<WidgetInfo>& out);
    // Whether `path` names NAME: the object's own name, or a path ending in "/NAME"
    // ("StoreUI/CloseButton" matches ".../StoreUI/Panel/CloseButton" only through a
    // whole trailing part, never a part of a name).
    static bool Matches(std::string_view path, std::string_view name);

    static std::string PathOf(const GameObject& object);
    static WidgetKind KindOf(const GameObject& object);
    static std::string_view KindName(WidgetKind kind);
    // What the object shows: its own text, an input field's text, or else the texts
    // of its shown descendants, joined by spaces; tags removed.
    static std::string ShownText(const GameObject& object);
    // Whether a kind's shown text is its own (a label, a field, a button's caption)
    // rather than a gathering of the labels inside a container.
    static bool ShowsOwnText(WidgetKind kind);
    static bool IsInteractable(const GameObject& object);
    // Shown: active in the hierarchy and not faded out by a canvas group.
    static bool IsShown(const GameObject& object);
};

}  // namespace zorvik
