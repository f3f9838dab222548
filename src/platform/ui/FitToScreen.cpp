/*
 * Each LateUpdate divides the screen's pixel size by the canvas scale to get reference units, then
 * scales the object to fit them.
 */
#include "platform/ui/FitToScreen.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"

namespace zorvik {

float FitToScreen::ScaleFor(Vector2 content, Vector2 visible, float margin) {
    if (content.x <= 0 || content.y <= 0) return 1;
    const float sx = (visible.x - 2 * margin) / content.x;
    const float sy = (visible.y - 2 * margin) / content.y;
    // The tighter axis decides: 900 x 1300 with margin 40 in 1920 x 1080 gives min(2.04, 0.77) =
    // 0.77. The lower bound keeps the scale positive when the margins exceed the visible area.
    return std::clamp(std::min(sx, sy), 0.1f, 1.0f);
}

void FitToScreen::LateUpdate() {
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    if (!canvas || canvas->scaleFactor() <= 0) return;
    const Vector2 visible{static_cast<float>(Screen::width()) / canvas->scaleFactor(),
                          static_cast<float>(Screen::height()) / canvas->scaleFactor()};
    const float s = ScaleFor(content, visible, margin);
    if (transform().localScale().x != s) transform().SetLocalScale({s, s, 1});
}

}  // namespace zorvik
