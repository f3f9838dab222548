#pragma once
// What is drawn over every camera of the screen (the UI), as the render step sees
// it: it is made ready before the cameras draw, and says which parts of the screen
// it will cover with opaque pixels, so the cameras need not shade what no one sees.

#include <span>

#include "platform/math/Geometry.h"

namespace zorvik {

class RenderOverlay {
public:
    virtual ~RenderOverlay() = default;
    // Builds what this frame's overlay will draw; called in the render step before any camera.
    virtual void PrepareOverlay() = 0;
    // Screen rectangles (pixels, origin bottom left) the prepared overlay covers with
    // opaque pixels whole: every pixel whose centre lies inside is overdrawn.
    virtual std::span<const Rect> OpaqueRects() const = 0;
};

}  // namespace zorvik
