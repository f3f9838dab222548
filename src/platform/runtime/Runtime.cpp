#include "platform/runtime/Runtime.h"

#include <SDL.h>
#include <epoxy/gl.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <future>

#include "platform/audio/SdlAudioBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/ClipRecorder.h"
#include "platform/render/RenderModule.h"
#include "platform/render/ScreenCapture.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameWindow.h"
#include "platform/ui/UIModule.h"
#include "platform/input/Input.h"

#include <memory>
#include "platform/runtime/QuitSignals.h"

namespace zorvik {

namespace {
// F11 read from Input at the end of each frame, whoever fed it: a key, a script, a replay.
class FullscreenKey final : public EngineModule {
public:
    explicit FullscreenKey(GameWindow& window) : window_(window) {}
    void EndFrame() override {
        if (Input::GetKeyDown(KeyCode::F11)) window_.ToggleFullscreen();
    }

private:
    GameWindow& window_;
};

// Lets the driver drop its shader compiler (a hint it may ignore): a software driver
// otherwise keeps the compiler's built-in library, some 7 MB, for the rest of the launch.
void ReleaseShaderCompiler() {
    if (SDL_GL_GetCurrentContext()) glReleaseShaderCompiler();
}

}  // namespace

void LimitAllocatorArenas() {
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 2);
#endif
}

void ReleaseStartScratch() {
    ReleaseShaderCompiler();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

RunResult RunHeadless(Engine& engine, const RunOptions& options, const std::function<void()>& ready) {
    RunResult result;
    Application::SetHeadless(true);
    Screen::SetHasGraphics(false);
    Screen::SetSize(options.width, options.height);
    if (!options.screenshot.empty()) {
        result.error = "a screenshot needs a window; run without --headless";
        result.exitCode = 2;
        return result;
    }
    QuitSignals::Install();
    if (options.besideWindow) options.besideWindow();
    if (ready) ready();
    int frames = options.frames > 0 ? options.frames : kDefaultHeadlessFrames;
    for (; result.frames < frames && !engine.quitRequested(); ++result.frames) {
        if (QuitSignals::Received()) break;
        engine.Frame(options.headlessStep);
    }
    // The last frame, a signal and a quit from the game all leave through the quit path.
    engine.Quit();
    return result;
}

RunResult RunWindowed(Engine& engine, const RunOptions& options, const std::function<void()>& ready) {
    RunResult result;
    Application::SetHeadless(false);
    GameWindow window;
    WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.vsync = options.vsync;
    wo.hidden = options.hiddenWindow;
    wo.multisample = options.multisample;
    auto sinceStart = [&options] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - options.started).count();
    };
    std::future<double> beside;
    if (options.besideWindow)
        beside = std::async(std::launch::async, [&options, &sinceStart] {
            options.besideWindow();
            return sinceStart();
        });
    const bool opened = window.Open(wo, &result.error);
    result.windowMs = sinceStart();
    if (beside.valid()) result.besideWindowMs = beside.get();
    if (!opened) {
        result.exitCode = 3;
        return result;
    }
    RenderModule* render = engine.GetModule<RenderModule>();
    if (render) render->SetBackend(&window.renderer());
    // Every program the game draws with is linked once the UI's are: the 3D renderer's were
    // as the window opened. The compiler goes now, before the first frame's work (the scene,
    // the driver's first draws) piles up on top of it: that is the start's peak.
    if (UIModule* ui = engine.GetModule<UIModule>()) ui->StartGraphics();
    ReleaseShaderCompiler();

    // The sound device is probed on a worker while the first frames are drawn: the start
    // waits for no sound card. The mixer keeps the voices given meanwhile and hands the
    // music over once the device is up.
    SdlAudioBackend mixer;
    if (options.audio) {
        mixer.OpenInBackground();
        AudioBackend::Install(&mixer);
    }
    const EngineModule* fullscreenKey = &engine.AddModule(std::make_unique<FullscreenKey>(window));
    // Last of the modules: it copies the frame once everything, the UI included, is drawn.
    const EngineModule* clipRecorder = &engine.AddModule(std::make_unique<ClipRecorder>(window.renderer()));
    QuitSignals::Install();
    if (ready) ready();
    result.readyMs = sinceStart();

    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    bool gamepadsStarted = false;
    while (!engine.quitRequested()) {
        window.PumpEvents(engine);
        if (engine.quitRequested() || QuitSignals::Received()) break;
        if (window.suspended() && options.screenshot.empty() && options.frames == 0) {
            window.WaitForEvent(100);
            last = SDL_GetPerformanceCounter();   // no catch-up after a pause
            continue;
        }
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>(static_cast<double>(now - last) / freq);
        last = now;
        // The first frame builds the scene; from the second on, a long one is a stall the player sees.
        if (result.frames >= 2) result.longestFrameMs = std::max(result.longestFrameMs, dt * 1000.0);
        // A screenshot run steps at the headless rate, so frame N shows the same moment every time.
        engine.Frame(options.screenshot.empty() ? std::clamp(dt, 0.0f, 0.25f) : options.headlessStep);
        ++result.frames;
        ScreenCapture::FlushPending();
        bool lastFrame = options.frames > 0 && result.frames >= options.frames;
        if (lastFrame && !options.screenshot.empty() && !ScreenCapture::WriteCurrentFrame(options.screenshot)) {
            result.error = "could not write the screenshot " + options.screenshot;
            result.exitCode = 4;
        }
        window.Present();
        if (result.frames == 1) {
            result.firstFrameMs = sinceStart();
            result.firstFrameClockMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
        }
        if (mixer.opening()) {
            std::string why;
            if (!mixer.FinishOpening(&why) && !mixer.opening()) {
                Debug::LogWarning("No sound device, playing silently: " + why);
                AudioBackend::Install(nullptr);
            }
        }
        // Controllers come up off the start-up path, once the first frame is on screen and
        // the sound device's probe is over (SDL's subsystems are brought up one at a time).
        if (!gamepadsStarted && !mixer.opening()) {
            window.gamepads().StartInBackground();
            gamepadsStarted = true;
            ReleaseStartScratch();
        }
        if (lastFrame) break;
        // Without vsync, keep to the requested frame rate (60 by default) instead of spinning.
        if (!window.vsyncActive() && options.screenshot.empty() && options.vsync) {
            int fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60;
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
            double wait = 1.0 / fps - spent;
            if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
        }
    }
    // Whatever ended the loop, the game hears the quit while its world is still whole.
    engine.Quit();
    engine.RemoveModule(fullscreenKey);
    engine.RemoveModule(clipRecorder);
    if (render) render->SetBackend(nullptr);
    if (&AudioBackend::Current() == &mixer) AudioBackend::Install(nullptr);
    mixer.Close();
    window.Close();
    GameWindow::ShutdownVideo();
    SDL_Quit();
    return result;
}

}  // namespace zorvik
