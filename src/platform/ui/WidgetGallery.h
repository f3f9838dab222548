#pragma once
// One of every UI widget, laid out in a column, for the gallery scene and for
// checks that every widget builds, lays out and draws together.

#include "platform/core/Ref.h"

namespace zorvik {

class Button;
class CanvasGroup;
class Dropdown;
class Image;
class InputField;
class RawImage;
class ScrollRect;
class SimpleMotion;
class SnapScrollView;
class Text;
class Toggle;
class ToggleGroup;
class Transform;

struct WidgetGallery {
    Ref<Image> solid, rounded, sprite, radialFill, barFill;
    Ref<RawImage> rawImage;
    Ref<Text> richText, outlinedText, status;
    Ref<Button> button, disabledButton, alertButton, motionButton;
    Ref<Toggle> toggleA, toggleB;
    Ref<ToggleGroup> group;
    Ref<InputField> input;
    Ref<Dropdown> dropdown;
    Ref<ScrollRect> scrollView;
    Ref<SnapScrollView> carousel;
    Ref<CanvasGroup> fadedGroup;
    Ref<SimpleMotion> motion;
};

// Builds the gallery under `parent` (a canvas or an object inside one).
WidgetGallery BuildWidgetGallery(Transform* parent);

}  // namespace zorvik
