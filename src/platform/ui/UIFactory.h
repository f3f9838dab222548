#pragma once
// Builders of ready-made widgets with a plain look, for screens made in code,
// the widget gallery, the dropdown list and the alert. Sizes are reference units.

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Geometry.h"
#include "platform/ui/Text.h"

namespace zorvik {

class Button;
class Canvas;
class Dropdown;
class GameObject;
class Image;
class InputField;
class RawImage;
class ScrollRect;
class Scrollbar;
class SnapScrollView;
class Toggle;
class ToggleGroup;
class Transform;

namespace UIFactory {

// An object with a RectTransform under `parent` (or a new root).
GameObject& CreateUIObject(std::string name, Transform* parent);
// A root canvas with a hit tester, in Expand mode: the whole 1080x1920 reference
// fits on every screen shape, so screens made for it hold in landscape too.
Canvas& CreateCanvas(std::string name, int sortingOrder = 0);
Image& CreateImage(Transform* parent, std::string name, Color color, Vector2 size);
Text& CreateText(Transform* parent, std::string name, std::string_view text, int fontSize,
                 Color color = Color::black(), TextAnchor alignment = TextAnchor::MiddleCenter);
// A button with a child "Text" label.
Button& CreateButton(Transform* parent, std::string name, std::string_view label, Vector2 size = {320, 100});
// A toggle with a "Background" box, its "Checkmark" and a "Label".
Toggle& CreateToggle(Transform* parent, std::string name, std::string_view label, ToggleGroup* group = nullptr);
// An input field with a "Placeholder" and a "Text" child.
InputField& CreateInputField(Transform* parent, std::string name, std::string_view placeholder,
                             Vector2 size = {500, 90});
Dropdown& CreateDropdown(Transform* parent, std::string name, const std::vector<std::string>& options,
                         Vector2 size = {400, 90});
// A vertical scrollbar with a "Handle".
Scrollbar& CreateScrollbar(Transform* parent, std::string name, bool vertical);
// A scroll view: "Viewport" (clipping) with "Content", and a vertical scrollbar.
ScrollRect& CreateScrollView(Transform* parent, std::string name, Vector2 size);
// A snapping carousel: a clipping view with "Content" to put the items in.
SnapScrollView& CreateCarousel(Transform* parent, std::string name, Vector2 size);

}  // namespace UIFactory
}  // namespace zorvik
