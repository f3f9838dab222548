/*
 * Blinks a UI element through its alpha. GraphicBlink::Update does the arithmetic for both
 * classes, which supply only the element through target().
 */
#include "foundation/TextBlink.h"

#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace zorvik {

void GraphicBlink::Update() {
    Graphic* g = target();
    // Written as a negated comparison so that NaN is refused along with zero and negatives, before
    // the divisions below.
    if (!g || !(blinkInterval > 0)) return;
    const float dt = Time::deltaTime();
    Color c = g->color();
    if (pingpong) {
        c.a += dt * m / blinkInterval;
        // For example, with a step of 0.1, alpha 0.95 rises to 1.05 and m turns to -1, so the next
        // frame brings it back to 0.95.
        if (m > 0 && c.a >= 1) m = -1;
        if (m <= 0 && c.a < 0) m = 1;
    } else {
        c.a += dt / blinkInterval;
        if (c.a >= 1) c.a = 0;
    }
    g->SetColor(c);
}

// A blink copied with its object blinks the copy's element, not the original's.
TextBlink::TextBlink(const TextBlink& other) : GraphicBlink(other), text(other.text) {
    text.NoteCopiedFrom(other.gameObject());
}
void TextBlink::Awake() { text.Rebind(gameObject()); }
Graphic* TextBlink::target() const { return text.Get(); }

ImageBlink::ImageBlink(const ImageBlink& other) : GraphicBlink(other), image(other.image) {
    image.NoteCopiedFrom(other.gameObject());
}
void ImageBlink::Awake() { image.Rebind(gameObject()); }
Graphic* ImageBlink::target() const { return image.Get(); }

}  // namespace zorvik
