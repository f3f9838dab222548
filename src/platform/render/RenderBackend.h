#pragma once
// Where frames go. The GL renderer draws them; the null renderer, used
// headless, only counts what would have been drawn (when the render module is
// asked to gather headless at all).

#include <cstdint>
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
    // The current frame's pixels, RGBA8, first row at the top; false without graphics.
    virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
};

class NullRenderBackend final : public RenderBackend {
public:
    void BeginFrame(int, int) override {}
    void ClearScreen(Color) override {}
    void DrawView(const RenderList&) override {}
    bool ReadPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }
};

}  // namespace zorvik
