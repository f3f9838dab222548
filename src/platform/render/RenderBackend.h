#pragma once
// Where frames go. The GL renderer draws them; the null renderer, used
// headless, only counts what would have been drawn (when the render module is
// asked to gather headless at all).

#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/Geometry.h"
#include "platform/render/RenderList.h"

namespace zorvik {

struct RenderStats {
    std::uint64_t frames = 0;
    int views = 0;          // last frame
    int instances = 0;
    int batches = 0;
    int particles = 0;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Starts a frame on a surface of this many pixels.
    virtual void BeginFrame(int width, int height) = 0;
    // Clears to `color` when no camera draws at all.
    virtual void ClearScreen(Color color) = 0;
    virtual void DrawView(const RenderList& list) = 0;
    // Screen rectangles the overlay will cover with opaque pixels this frame (see
    // RenderOverlay): the screen's views may leave them unshaded. Kept until the next call.
    virtual void SetCoveredRects(std::span<const Rect> /*rects*/) {}
    // The current frame's pixels, RGBA8, first row at the top; false without graphics.
    virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;

    // Small copies of drawn frames, for recordings: the frame is scaled down on
    // the GPU and read back a frame or more later, so drawing never waits for
    // it. One copy is under way at a time; starting one drops the last.
    // Starts a copy of the frame just drawn at width x height; false without graphics.
    virtual bool StartFrameCopy(int /*width*/, int /*height*/) { return false; }
    // Writes the copy under way into `rgba` (RGBA8, top row first, opaque) and ends it;
    // false when there is none or `rgba` is not of its size (the copy is dropped).
    virtual bool FinishFrameCopy(std::span<std::uint8_t> /*rgba*/) { return false; }
};

class NullRenderBackend final : public RenderBackend {
public:
    void BeginFrame(int, int) override {}
    void ClearScreen(Color) override {}
    void DrawView(const RenderList&) override {}
    bool ReadPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }
};

}  // namespace zorvik
