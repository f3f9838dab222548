#pragma once
// TextBlink, ImageBlink: make a text or an image blink by its alpha, one frame
// at a time. With `pingpong` the alpha swings up and down, one way per
// `blinkInterval` seconds; without it, it fades in over `blinkInterval` and
// drops back to 0 at once (a saw-tooth). The colour channels are left alone,
// and the alpha is not clamped: a swing overshoots 1 or 0 by up to a frame's step.

#include "platform/core/Behaviour.h"
#include "platform/ui/CopiedRef.h"

namespace zorvik {

class Graphic;
class Image;
class Text;

class GraphicBlink : public Behaviour {
public:
    float blinkInterval = 1;   // seconds per full fade; 0 or less stops the blinking
    bool pingpong = false;
    float m = 1;               // the swing's direction: up above 0, down otherwise

protected:
    void Update() override;
    // The element whose alpha blinks, or null.
    virtual Graphic* target() const = 0;
};

class TextBlink final : public GraphicBlink {
    ZV_COMPONENT(TextBlink)
public:
    CopiedRef<Text> text;

    TextBlink() = default;
    TextBlink(const TextBlink& other);

protected:
    void Awake() override;
    Graphic* target() const override;
};

class ImageBlink final : public GraphicBlink {
    ZV_COMPONENT(ImageBlink)
public:
    CopiedRef<Image> image;

    ImageBlink() = default;
    ImageBlink(const ImageBlink& other);

protected:
    void Awake() override;
    Graphic* target() const override;
};

}  // namespace zorvik
