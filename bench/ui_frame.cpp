// A UI frame with 200 widgets, 50 of them texts that never change: heap
// allocations, texture uploads and time per frame, headless and drawn (when a
// GL context can be made; under xvfb-run on machines without a display).

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"
#include <epoxy/gl.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UIModule.h"
#include "platform/ui/UIRenderer.h"
#include "platform/ui/WidgetGallery.h"



using namespace zorvik;

namespace {

// Builds the 200 widgets, 150 images and 50 texts, under one canvas. Both callers construct their
// Engine first, and nothing here changes the scene once it is built.
void BuildScene() {
    Canvas& canvas = UIFactory::CreateCanvas("Bench Canvas");
    Transform* root = &canvas.transform();
    // One texture is shared by the 50 images that take a sprite.
    auto tex = std::make_shared<Texture2D>(32, 32);
    tex->Fill(Color{0.8f, 0.6f, 0.2f, 1});
    for (int i = 0; i < 150; ++i) {
        Image& img = UIFactory::CreateImage(root, "Image " + std::to_string(i), Color{0.2f, 0.4f, 0.8f, 1}, {90, 90});
        RectTransform* rt = img.GetComponent<RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        // Ten columns, 100 units apart: image 149 is in column 9, row 14, at (960, 1460).
        rt->SetAnchoredPosition({60.0f + static_cast<float>(i % 10) * 100, 60.0f + static_cast<float>(i / 10) * 100});
        // The remainder picks the look: 0 stays plain, 1 gets rounded corners, 2 a sprite, 50
        // images of each.
        if (i % 3 == 1) img.SetCornerRadius(20);
        if (i % 3 == 2) img.SetSprite(Sprite::Whole(tex));
        if (i % 10 == 0) img.gameObject().AddComponent<Outline>();
        if (i % 7 == 0) img.gameObject().AddComponent<Button>();
    }
    for (int i = 0; i < 50; ++i) {
        Text& t = UIFactory::CreateText(root, "Text " + std::to_string(i), "Score " + std::to_string(i * 1234), 32,
                                        Color::white());
        RectTransform* rt = t.GetComponent<RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        // Four columns below the images: text 49 is in column 1, row 12, at (450, 1900).
        rt->SetAnchoredPosition({200.0f + static_cast<float>(i % 4) * 250, 1600.0f + static_cast<float>(i / 4) * 25});
    }
}

// Owns the hidden window and its GL context. When Open fails halfway, the destructor still
// releases whatever was made, the context before its window.
struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool Open(int w, int h) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        // SDL reads these attributes when it creates the window and context, so they must be set
        // before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        window = SDL_CreateWindow("ui bench", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) context = SDL_GL_CreateContext(window);
        return context != nullptr;
    }
    ~Window() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// Warms the scene up, then times frames and reports counters as differences from the totals read
// just before the loop.
void RunFrames(benchmark::State& state, Engine& engine) {
    Input::PointerMoved({500, 500});
    engine.RunFrames(3);  // warm: layout, rasterising, uploads, buffer growth
    // Both totals keep counting across benchmarks, so only the growth from here on belongs to the
    // timed frames.
    std::uint64_t uploads0 = UIRenderer::totalUploads();
    std::uint64_t allocs0 = zorvik::alloc::allocations.load();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        // A fixed step, so the simulated time per frame does not depend on how fast the machine
        // runs.
        engine.Frame(1.0f / 60.0f);
        // Waits for the GPU, otherwise the time would cover little more than issuing the commands.
        // Headless runs have no context to call it on.
        if (Screen::hasGraphics()) glFinish();
        ++frames;
    }
    // Avoids dividing by zero if the loop ran no frame.
    double n = static_cast<double>(frames ? frames : 1);
    state.counters["allocs_per_frame"] = static_cast<double>(zorvik::alloc::allocations.load() - allocs0) / n;
    state.counters["uploads_per_frame"] = static_cast<double>(UIRenderer::totalUploads() - uploads0) / n;
    if (const UIModule* ui = engine.GetModule<UIModule>(); ui && Screen::hasGraphics()) {
        // These two describe the last frame alone, not an average.
        state.counters["quads"] = static_cast<double>(ui->renderer().lastFrame().quads);
        state.counters["draw_calls"] = static_cast<double>(ui->renderer().lastFrame().drawCalls);
    }
}

void BM_UiFrameHeadless(benchmark::State& state) {
    Screen::SetSize(1080, 1920);
    Screen::SetHasGraphics(false);
    // A new engine for each call, so no widgets carry over when the library calls this again with
    // another iteration count.
    Engine engine;
    BuildScene();
    RunFrames(state, engine);
}
BENCHMARK(BM_UiFrameHeadless)->Unit(benchmark::kMicrosecond);

// Every widget kind at once, scroll view and carousel included.
void BM_GalleryFrameHeadless(benchmark::State& state) {
    Screen::SetSize(1080, 1920);
    Screen::SetHasGraphics(false);
    Engine engine;
    BuildWidgetGallery(&UIFactory::CreateCanvas("Gallery").transform());
    RunFrames(state, engine);
}
BENCHMARK(BM_GalleryFrameHeadless)->Unit(benchmark::kMicrosecond);

void BM_UiFrameDrawn(benchmark::State& state) {
    Window win;
    if (!win.Open(540, 960)) {
        // Without a context the benchmark is reported as skipped, and the headless ones still run.
        state.SkipWithError("no GL context (run under xvfb-run)");
        return;
    }
    Screen::SetSize(540, 960);
    Screen::SetHasGraphics(true);
    {
        Engine engine;
        BuildScene();
        RunFrames(state, engine);
        // GL resources are released while the context still exists: the engine goes at the end of
        // this block, the window only when the function returns.
        engine.GetModule<UIModule>()->ShutdownGraphics();
    }
    // The setting outlives this function, so it is cleared before the context goes.
    Screen::SetHasGraphics(false);
}
BENCHMARK(BM_UiFrameDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace

// Stands outside the unnamed namespace because it defines the program's main.
BENCHMARK_MAIN();
