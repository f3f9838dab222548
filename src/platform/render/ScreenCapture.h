#pragma once
// Captures of what the window shows. A capture reads the frame after the
// render step, so call these from an end-of-frame routine (or queue a file
// with CaptureScreenshot, which is written once the frame has been drawn).
// Headless there are no pixels: captures fail and say so.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Texture2D.h"

namespace zorvik {

class RenderModule;

class ScreenCapture {
public:
    // Writes the current frame to a PNG at the end of this frame.
    static void CaptureScreenshot(std::string path);
    // The current frame as a texture, or null without graphics.
    static Texture2DRef CaptureScreenshotAsTexture();
    // The current frame written to a PNG now; false without graphics or on a write error.
    static bool WriteCurrentFrame(const std::string& path);

    // Runtime: writes queued captures; called after the frame's rendering.
    static void FlushPending();
    static bool hasPending() { return !pending_.empty(); }

private:
    static bool Read(std::vector<std::uint8_t>& rgba, int& w, int& h);
    static inline std::vector<std::string> pending_;
};

}  // namespace zorvik
