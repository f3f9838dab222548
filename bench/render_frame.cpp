// Rendering benchmark, under a real or virtual display (xvfb-run -a):
//   - cold start: SDL video, the window, the GL context, shaders and meshes,
//     the gallery scene and its first presented frame;
//   - frame time of the gallery plus 400 boxes at 540x960, vsync off, with the
//     frame finished on the GPU before the clock stops. Multisampling is off
//     (as on phones by default); ZORVIK_BENCH_MSAA=1 turns 4x on.
// It prints figures; it never fails on a timing.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "GalleryBoxes.h"
#include "content/GalleryScene.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameWindow.h"

using namespace zorvik;
using zorvik::bench::AddBoxes;
using Clock = std::chrono::steady_clock;

namespace {

Engine* gEngine = nullptr;
GameWindow* gWindow = nullptr;

void DrawOne() {
    gWindow->PumpEvents(*gEngine);
    gEngine->Frame(1.0f / 60.0f);
    gWindow->Present();
    glFinish();
}

void BM_GalleryPlus400Boxes(benchmark::State& state) {
    for (auto _ : state) DrawOne();
    state.counters["instances"] = gEngine->GetModule<RenderModule>()->stats().instances;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    auto t0 = Clock::now();
    Engine engine;
    GameWindow window;
    WindowOptions o;
    o.vsync = false;
    const char* msaa = std::getenv("ZORVIK_BENCH_MSAA");
    o.multisample = msaa && *msaa && *msaa != '0';
    std::string why;
    if (!window.Open(o, &why)) {
        std::printf("render_frame: no display (%s); run it under xvfb-run -a\n", why.c_str());
        return 0;
    }
    engine.GetModule<RenderModule>()->SetBackend(&window.renderer());
    auto tOpen = Clock::now();
    engine.world().RegisterScene(kGallerySceneName, BuildGalleryScene);
    engine.world().LoadSceneImmediate(kGallerySceneName);
    gEngine = &engine;
    gWindow = &window;
    DrawOne();
    auto tFirst = Clock::now();
    auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
    std::printf("cold start to first presented frame: %.1f ms (window and GL %.1f ms, scene and first frame %.1f ms; target 300 ms)\n",
                ms(t0, tFirst), ms(t0, tOpen), ms(tOpen, tFirst));
    std::printf("GL: %s / %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                reinterpret_cast<const char*>(glGetString(GL_VERSION)));

    AddBoxes(400);
    for (int i = 0; i < 30; ++i) DrawOne();
    std::vector<double> frames;
    for (int i = 0; i < 300; ++i) {
        auto a = Clock::now();
        DrawOne();
        frames.push_back(ms(a, Clock::now()));
    }
    std::sort(frames.begin(), frames.end());
    std::printf("gallery + 400 boxes at %dx%d: median frame %.2f ms, 90th percentile %.2f ms over %zu frames "
                "(%d instances; target 8 ms)\n",
                Screen::width(), Screen::height(), frames[frames.size() / 2], frames[frames.size() * 9 / 10], frames.size(),
                engine.GetModule<RenderModule>()->stats().instances);

    benchmark::RegisterBenchmark("GalleryPlus400Boxes", BM_GalleryPlus400Boxes)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    engine.GetModule<RenderModule>()->SetBackend(nullptr);
    window.Close();
    return 0;
}
