// Rendered benchmark of the real "Main" scene, under a real or virtual display
// (xvfb-run -a build/release/bench/bench_render_run):
//   - cold start to the first interactive frame: the start-up path of the executable
//     (content and scenes, the sounds, the music made alongside, SDL video, the window,
//     the GL context) up to the first presented frame of "Main", which reads input; and,
//     apart, until the game takes the start tap (after its prepare pause, at the real pace);
//   - frame time while the bot plays on Glass at 540x960, vsync off, each frame finished
//     on the GPU before the clock stops (median, 90th percentile).
// The sound device is not opened (the game plays silently, as with --mute).
// It prints figures; it never fails on a timing.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "flow/Bot.h"
#include "flow/GameManager.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/RenderModule.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameWindow.h"
#include "ui/AppInfo.h"

using namespace zorvik;
using Clock = std::chrono::steady_clock;

namespace {

Engine* gEngine = nullptr;
GameWindow* gWindow = nullptr;

void DrawOne(float dt = 1.0f / 60.0f) {
    gWindow->PumpEvents(*gEngine);
    gEngine->Frame(dt);
    gWindow->Present();
    glFinish();
}

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

GameManager* Game() {
    GameObject* go = GameObject::FindWithTag("GameManager");
    return go ? go->GetComponent<GameManager>() : nullptr;
}

void BM_MainSceneBotRenderedFrame(benchmark::State& state) {
    for (auto _ : state) DrawOne();
    state.counters["instances"] = gEngine->GetModule<RenderModule>()->stats().instances;
}

}  // namespace

int main(int argc, char** argv) {
    const auto t0 = Clock::now();
    benchmark::Initialize(&argc, argv);
    // As the executable does: the music is made while everything else starts.
    std::future<AudioClipRef> music = std::async(std::launch::async, [] { return SynthesizeSound("music"); });
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "zorvik-bench-render-run";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Application::SetPersistentDataPath(dir.string());
    PlayerPrefs::SetFolder(dir.string());
    Application::SetDataPath(ZORVIK_CONTENT_DIR);
    Application::SetHeadless(false);
    Debug::SetQuiet(true);

    Engine engine(EngineConfig{7});
    RegisterGameScenes(engine.world());
    if (!engine.world().HasScene(kMainSceneName)) {
        std::printf("render_run: no Main scene (content missing at %s)\n", ZORVIK_CONTENT_DIR);
        return 0;
    }
    for (const std::string& name : SynthesizedSoundNames())
        if (name != "music") SoundLibrary::Add(SynthesizeSound(name));
    const auto tContent = Clock::now();

    GameWindow window;
    WindowOptions o;
    o.vsync = false;
    std::string why;
    if (!window.Open(o, &why)) {
        std::printf("render_run: no display (%s); run it under xvfb-run -a\n", why.c_str());
        return 0;
    }
    engine.GetModule<RenderModule>()->SetBackend(&window.renderer());
    gEngine = &engine;
    gWindow = &window;
    const auto tOpen = Clock::now();
    SoundLibrary::Add(music.get());
    const auto tMusic = Clock::now();
    engine.world().LoadSceneImmediate(kMainSceneName);
    if (AppInfo* app = AppInfo::Instance()) app->StartMap = MapType::Glass;
    DrawOne();
    const auto tFirst = Clock::now();
    std::printf("cold start to the first interactive frame of Main: %.1f ms (target 300 ms)\n", Ms(t0, tFirst));
    std::printf("  content, scenes and sounds %.1f ms, window and GL %.1f ms, waiting for the music %.1f ms, "
                "scene and first frame %.1f ms\n",
                Ms(t0, tContent), Ms(tContent, tOpen), Ms(tOpen, tMusic), Ms(tMusic, tFirst));
    std::printf("GL: %s / %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                reinterpret_cast<const char*>(glGetString(GL_VERSION)));

    // At the real pace, as the window loop steps: the start tap is taken after the prepare pause.
    int frames = 1;
    for (auto last = Clock::now(); frames < 600; ++frames) {
        GameManager* gm = Game();
        if (gm && gm->IsPrepareGame) break;
        auto now = Clock::now();
        DrawOne(std::clamp(static_cast<float>(Ms(last, now) / 1000.0), 0.0f, 0.25f));
        last = now;
    }
    std::printf("start tap taken %.1f ms after start (%d frames; the scene pauses 1 s before it takes the tap)\n",
                Ms(t0, Clock::now()), frames);

    // First, so its taps are in before the frame reads input, as a finger's would be.
    engine.AddModuleFirst(std::make_unique<Bot>(1000000, std::tmpfile()));
    for (int i = 0; i < 300; ++i) DrawOne();
    std::vector<double> times;
    for (int i = 0; i < 600; ++i) {
        auto a = Clock::now();
        DrawOne();
        times.push_back(Ms(a, Clock::now()));
    }
    std::sort(times.begin(), times.end());
    GameManager* gm = Game();
    std::printf("Main scene, bot on Glass, at %dx%d: median frame %.2f ms, 90th percentile %.2f ms over %zu frames "
                "(%d instances, %s; target 8 ms)\n",
                Screen::width(), Screen::height(), times[times.size() / 2], times[times.size() * 9 / 10], times.size(),
                engine.GetModule<RenderModule>()->stats().instances,
                gm && gm->gameState() == GameState::Playing ? "playing" : "between runs");

    benchmark::RegisterBenchmark("MainSceneBotRenderedFrame", BM_MainSceneBotRenderedFrame)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    engine.GetModule<RenderModule>()->SetBackend(nullptr);
    window.Close();
    PlayerPrefs::ResetForTests();
    std::filesystem::remove_all(dir);
    return 0;
}
