#pragma once
// The size of the drawing surface in pixels. The window backend sets it; in
// headless mode it keeps the size the run was started with (540x960 by default).

namespace zorvik {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static float dpi() { return dpi_; }
    // True while a real graphics context exists (a window); false headless.
    static bool hasGraphics() { return hasGraphics_; }

    // Backends only.
    static void SetSize(int width, int height) { width_ = width; height_ = height; }
    static void SetDpi(float dpi) { dpi_ = dpi; }
    static void SetHasGraphics(bool value) { hasGraphics_ = value; }

private:
    static inline int width_ = 540;
    static inline int height_ = 960;
    static inline float dpi_ = 96;
    static inline bool hasGraphics_ = false;
};

}  // namespace zorvik
