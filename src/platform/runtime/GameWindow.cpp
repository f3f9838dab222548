/*
 * Opens an SDL window with its GL context and translates SDL events for the engine. Open builds in
 * order the video subsystem, window, context and renderer, and Close takes the last three down in
 * reverse. Each polled event is offered to the gamepads first, then becomes an Input call, a size
 * update, a pause or a quit. Positions pass through the window and pixel sizes that UpdateSize
 * stores, so it must run before any pointer event is handled.
 */
#include "platform/runtime/GameWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"

namespace zorvik {

namespace {

// Returns false for a key without a mapping and leaves out unwritten, so a caller may read it only
// after true. Keypad Enter counts as Return, and the Back key as Escape.
bool MapKey(SDL_Keycode k, KeyCode& out) {
    switch (k) {
        case SDLK_SPACE: out = KeyCode::Space; return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: out = KeyCode::Return; return true;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: out = KeyCode::Escape; return true;
        case SDLK_UP: out = KeyCode::UpArrow; return true;
        case SDLK_DOWN: out = KeyCode::DownArrow; return true;
        case SDLK_LEFT: out = KeyCode::LeftArrow; return true;
        case SDLK_RIGHT: out = KeyCode::RightArrow; return true;
        case SDLK_m: out = KeyCode::M; return true;
        case SDLK_s: out = KeyCode::S; return true;
        case SDLK_F11: out = KeyCode::F11; return true;
        case SDLK_BACKSPACE: out = KeyCode::Backspace; return true;
        case SDLK_DELETE: out = KeyCode::Delete; return true;
        case SDLK_TAB: out = KeyCode::Tab; return true;
        case SDLK_HOME: out = KeyCode::Home; return true;
        case SDLK_END: out = KeyCode::End; return true;
        default: return false;
    }
}

int MouseButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

// The attributes must be set before SDL_CreateWindow, which chooses the pixel format from them.
// They persist between calls, so the multisample pair is written in both cases: Open's second try
// has to undo the 4 samples asked for by the first.
SDL_Window* CreateWindow(const WindowOptions& o, bool multisample) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample ? 4 : 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    return SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
}

}  // namespace

GameWindow::~GameWindow() { Close(); }

bool GameWindow::Open(const WindowOptions& o, std::string* error) {
    // A window that is already open is kept as it is, and the new options are not applied.
    if (window_) return true;
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");   // touches arrive once, as touches
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = std::string("cannot open a display: ") + SDL_GetError();
        return false;
    }
    window_ = CreateWindow(o, o.multisample);
    if (!window_ && o.multisample) window_ = CreateWindow(o, false);
    if (!window_) {
        if (error) *error = std::string("cannot create a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        if (error) *error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        Close();
        return false;
    }
    // The swap interval and the renderer both work on the current context, so this comes before
    // them.
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    // SDL returns 0 only if the interval was accepted, so vsync_ holds what was granted, not what
    // was asked for.
    vsync_ = o.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync_) SDL_GL_SetSwapInterval(0);
    if (!renderer_.Init(false, error)) {
        Close();
        return false;
    }
    // The flags may be left over from an earlier window; a new one must not start out suspended.
    focused_ = true;
    minimized_ = false;
    UpdateSize();
    Screen::SetHasGraphics(true);
    SDL_StartTextInput();
    return true;
}

// Also cleans up after an Open that failed halfway, so the context and window are each tested
// before release. The renderer is shut down while its context still exists, and the context goes
// before its window. When the destructor calls this again, both pointers are null and are skipped.
void GameWindow::Close() {
    gamepads_.Shutdown();
    if (context_) {
        renderer_.Shutdown();
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        context_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        // The video subsystem stays up for another window (tests open several);
        // ShutdownVideo ends it when the process is done with windows.
    }
    Screen::SetHasGraphics(false);
}

void GameWindow::ShutdownVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }

// A high-DPI window has two sizes: points, in which SDL reports the mouse, and pixels, which
// Screen is given. ToScreen needs both. If the display reports no DPI, Screen is not given a new
// one.
void GameWindow::UpdateSize() {
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    SDL_GL_GetDrawableSize(window_, &pixelW_, &pixelH_);
    Screen::SetSize(pixelW_, pixelH_);
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Screen::SetDpi(ddpi);
}

// For a 540x960 window drawn at 1080x1920, the point (100, 200) becomes (200, 1920 - 400), that is
// (200, 1520). A window size of zero gives a scale of 1 instead of a division by zero.
Vector2 GameWindow::ToScreen(float x, float y) const {
    // Window points to drawable pixels, y flipped so the origin is at the bottom.
    float sx = windowW_ > 0 ? static_cast<float>(pixelW_) / static_cast<float>(windowW_) : 1;
    float sy = windowH_ > 0 ? static_cast<float>(pixelH_) / static_cast<float>(windowH_) : 1;
    return {x * sx, static_cast<float>(pixelH_) - y * sy};
}

void GameWindow::PumpEvents(Engine& engine) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e, engine);
}

void GameWindow::WaitForEvent(int ms) {
    // Given a null event, SDL leaves what arrived in the queue, so the next PumpEvents still
    // handles it.
    SDL_WaitEventTimeout(nullptr, ms);
}

void GameWindow::HandleEvent(const SDL_Event& e, Engine& engine) {
    if (gamepads_.Handle(e)) return;
    switch (e.type) {
        case SDL_QUIT: engine.Quit(); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: UpdateSize(); break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: minimized_ = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN: minimized_ = false; break;
                case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
                default: break;
            }
            // Several window events can belong to one suspension: losing focus and then being
            // minimised pauses once, and the game resumes only when both are undone. The reset
            // happens on leaving and on coming back.
            if (suspended() != engine.paused()) {
                // Held keys and buttons would otherwise stay down while away.
                Input::Reset();
                engine.SetPaused(suspended());
            }
            break;
        case SDL_MOUSEMOTION: Input::PointerMoved(ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // A mouse event that SDL made from a touch is dropped, because the finger events below
            // deliver that touch.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            int b = MouseButton(e.button.button);
            Vector2 p = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (b < 0) break;
            if (e.type == SDL_MOUSEBUTTONDOWN) Input::PointerPressed(b, p);
            else Input::PointerReleased(b, p);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        // SDL's y grows downwards, so 1 - y flips it: 0.25 on a 1920-pixel-high window gives 1440.
        case SDL_FINGERMOTION: {
            // Touch positions are fractions of the window.
            Vector2 p{e.tfinger.x * static_cast<float>(pixelW_), (1 - e.tfinger.y) * static_cast<float>(pixelH_)};
            if (e.type == SDL_FINGERDOWN) Input::TouchBegan(p);
            else if (e.type == SDL_FINGERUP) Input::TouchEnded(p);
            else Input::PointerMoved(p);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            KeyCode k;
            if (!MapKey(e.key.keysym.sym, k)) break;
            if (e.type == SDL_KEYDOWN) {
                // F11 toggles full screen through Input (see RunWindowed), so a script's F11 does too.
                Input::KeyPressed(k);
            } else {
                Input::KeyReleased(k);
            }
            break;
        }
        // Typed characters arrive here even for keys that MapKey does not know.
        case SDL_TEXTINPUT: Input::TextTyped(e.text.text); break;
        default: break;
    }
}

void GameWindow::Present() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void GameWindow::ToggleFullscreen() {
    if (!window_) return;
    fullscreen_ = !fullscreen_;
    // The desktop kind of full screen keeps the display's resolution, so the drawable size
    // changes, and UpdateSize stores it at once.
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    UpdateSize();
}

}  // namespace zorvik
