#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context loaded through
// libepoxy, portrait 9:16 by default, resizable, high-DPI aware, F11 for
// fullscreen. It turns SDL events into Input calls and window changes into
// Screen sizes and application pauses.

#include <string>

#include "platform/math/Vector.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/runtime/Gamepads.h"

struct SDL_Window;
union SDL_Event;

namespace zorvik {

class Engine;

struct WindowOptions {
    int width = 540;
    int height = 960;
    bool vsync = true;
    bool multisample = false;      // 4x MSAA when the display offers it
    bool hidden = false;           // tests and benchmarks draw without showing
    std::string title = "Zorvik";
};

class GameWindow {
public:
    GameWindow() = default;
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Opens the window and GL context; false with a reason (no display, no GL 3.3).
    bool Open(const WindowOptions& options, std::string* error);
    void Close();
    // Ends SDL's video subsystem once no window is needed any more.
    static void ShutdownVideo();
    bool isOpen() const { return window_ != nullptr; }

    // Drains pending events into Input and the engine (pause, quit).
    void PumpEvents(Engine& engine);
    // Shows the drawn frame.
    void Present();
    // Waits up to `ms` for an event (while paused, so the loop does not spin).
    void WaitForEvent(int ms);

    void ToggleFullscreen();
    // Minimised or without focus: the game is paused and frames are not run.
    bool suspended() const { return minimized_ || !focused_; }
    // Whether presenting waits for the display (vsync was asked for and granted).
    bool vsyncActive() const { return vsync_; }
    gl::GlRenderer& renderer() { return renderer_; }
    Gamepads& gamepads() { return gamepads_; }

private:
    void HandleEvent(const SDL_Event& e, Engine& engine);
    void UpdateSize();
    Vector2 ToScreen(float windowX, float windowY) const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    gl::GlRenderer renderer_;
    Gamepads gamepads_;
    int windowW_ = 0, windowH_ = 0, pixelW_ = 0, pixelH_ = 0;
    bool minimized_ = false;
    bool focused_ = true;
    bool fullscreen_ = false;
    bool vsync_ = false;
};

}  // namespace zorvik
