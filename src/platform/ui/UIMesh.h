#pragma once
// The drawing output of UI graphics: screen-space quads that the renderer turns
// into batched vertices. Building quads needs no graphics context, so headless
// runs and tests see exactly what would be drawn.

#include <vector>

#include "platform/math/Geometry.h"

namespace zorvik {

class Texture2D;

enum class QuadMode : unsigned char {
    Solid,      // colour only
    Textured,   // texture times colour
    AlphaMask,  // colour with the texture's alpha (outlines, silhouettes)
    Rounded,    // colour with rounded corners of `radius` pixels
    Radial,     // texture (or white) times colour, cut to a radial fill
    Outline,    // the texture's silhouette four times, offset by (+-outline.x, +-outline.y), in colour
};

struct UIQuad {
    Rect rect;                       // screen pixels, origin bottom left
    Rect uv{0, 0, 1, 1};             // texture coordinates; v = 0 is the top row of the texture
    Color color = Color::white();
    Texture2D* texture = nullptr;    // null for solid quads
    QuadMode mode = QuadMode::Solid;
    float radius = 0;                // Rounded: corner radius in pixels
    float fill = 1;                  // Radial: filled fraction
    int fillOrigin = 0;              // Radial: 0 bottom, 1 right, 2 top, 3 left
    bool clockwise = true;           // Radial
    Vector2 outline;                 // Outline: the copies' offset in pixels
    Rect clip;                       // scissor in screen pixels
    bool clipped = false;
};

class UIMesh {
public:
    void Clear() { quads_.clear(); }
    void Add(const UIQuad& q) { quads_.push_back(q); }
    const std::vector<UIQuad>& quads() const { return quads_; }
    std::vector<UIQuad>& quads() { return quads_; }
    std::size_t size() const { return quads_.size(); }

private:
    std::vector<UIQuad> quads_;
};

// What a graphic needs to know about where it is drawn.
struct GraphicContext {
    float alpha = 1;        // canvas groups folded in
    float scaleFactor = 1;  // the canvas's pixels per reference unit
    Rect clip;
    bool clipped = false;
};

}  // namespace zorvik
