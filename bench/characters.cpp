// Character benchmarks. Headless:
//   - loading "CharacterSelection" from "Main" and "Main" back again (target 100 ms each);
//   - building one character's template from its authored record, and a player's
//     model from a template as UpdateCharacter does (target 200 us).
// Under a real or virtual display (xvfb-run -a), the selection scene's frame at
// 540x960 with the carousel gliding from one character to the next (target 8 ms
// median). It prints figures; it never fails on a timing.

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "content/CharacterModels.h"
#include "content/CharacterSelectionScene.h"
#include "content/GameContent.h"
#include "content/MainScene.h"
#include "content/Scenes.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/RenderModule.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameWindow.h"
#include "player/PlayerController.h"
#include "ui/CharacterScroller.h"

using namespace zorvik;
using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

struct Figures {
    double median, p90;
};
// Takes its own copy, so the sort leaves the caller's list in measuring order. The list must hold
// at least one value, as both reads index it directly. With the 20 loads of SceneLoads it returns
// sorted entries 10 and 18, so for an even count the median is the upper of the two middle values,
// not their mean.
Figures Of(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[v.size() * 9 / 10]};
}

// Runs untimed frames at a fixed step, so game time advances by n/60 of a second however long the
// machine takes.
void Frames(Engine& engine, int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
}

// Expects Main to be loaded already: each of the 20 rounds goes to the selection scene and back,
// so every load leaves the other scene, and the function ends in Main again.
void SceneLoads(Engine& engine) {
    std::vector<double> toSelection, toMain;
    for (int i = 0; i < 20; ++i) {
        auto a = Clock::now();
        engine.world().LoadSceneImmediate(kCharacterSelectionSceneName);
        engine.Frame(1.0f / 60.0f);  // the first frame: the tabs and the carousel are made
        toSelection.push_back(Ms(a, Clock::now()));
        // Five frames outside both timed spans let the new scene run before it is left; the clock
        // is read afresh after them.
        Frames(engine, 5);
        a = Clock::now();
        engine.world().LoadSceneImmediate(kMainSceneName);
        engine.Frame(1.0f / 60.0f);
        toMain.push_back(Ms(a, Clock::now()));
        Frames(engine, 5);
    }
    Figures s = Of(toSelection), m = Of(toMain);
    std::printf("load CharacterSelection and its first frame, headless: median %.2f ms, 90th percentile %.2f ms (target 100 ms)\n",
                s.median, s.p90);
    std::printf("load Main back and its first frame, headless: median %.2f ms, 90th percentile %.2f ms (target 100 ms)\n",
                m.median, m.p90);
}

// Loads Main first because the second half needs the object tagged "Player" from that scene. Times
// are multiplied by 1000 to turn the milliseconds of Ms into microseconds.
void ModelBuilds(Engine& engine) {
    engine.world().LoadSceneImmediate(kMainSceneName);
    engine.Frame(1.0f / 60.0f);
    const auto& specs = GameContent::characterSpecs();
    std::vector<double> templates, models;
    for (int round = 0; round < 5; ++round)
        for (const CharacterCategorySpec& category : specs)
            for (const CharacterSpec& model : category.characters) {
                auto a = Clock::now();
                GameObject& t = BuildCharacterTemplate(model);
                templates.push_back(Ms(a, Clock::now()) * 1000);
                // Destroyed after the clock has stopped, so the figure covers building alone and
                // templates don't pile up in the scene over the five rounds.
                DestroyImmediate(t);
            }
    PlayerController* player = GameObject::FindWithTag("Player")->GetComponent<PlayerController>();
    for (int i = 0; i < 300; ++i) {
        auto a = Clock::now();
        player->UpdateCharacter();
        models.push_back(Ms(a, Clock::now()) * 1000);
        // Emptied outside the timed span, so each build after the first starts with both empty.
        player->jump_sound.clear();
        player->upjump_sound.clear();
    }
    Figures t = Of(templates), m = Of(models);
    std::printf("build a character's template from its record: median %.1f us, 90th percentile %.1f us over %zu builds\n",
                t.median, t.p90, templates.size());
    std::printf("build the player's model (UpdateCharacter): median %.1f us, 90th percentile %.1f us (target 200 us)\n",
                m.median, m.p90);
}

// Needs a display. Without one it prints the reason and returns, and the headless figures already
// printed still stand.
void RenderedScroller(Engine& engine) {
    GameWindow window;
    WindowOptions o;
    // With vsync on, a frame could wait for the display's refresh and the median would show that
    // wait instead of the work.
    o.vsync = false;
    std::string why;
    if (!window.Open(o, &why)) {
        std::printf("selection frame: no display (%s); run it under xvfb-run -a\n", why.c_str());
        return;
    }
    engine.GetModule<RenderModule>()->SetBackend(&window.renderer());
    engine.world().LoadSceneImmediate(kCharacterSelectionSceneName);
    auto draw = [&] {
        window.PumpEvents(engine);
        engine.Frame(1.0f / 60.0f);
        window.Present();
        // Waits until the GPU has finished the frame; otherwise the clock could stop with drawing
        // still queued.
        glFinish();
    };
    // Unmeasured frames, so first-use costs of the scene and the driver stay out of the figures.
    for (int i = 0; i < 30; ++i) draw();
    CharacterScroller* scroller = GameObject::Find("CharacterScroller")->GetComponent<CharacterScroller>();
    std::vector<double> frames;
    // The direction turns after every seven targets: frames 0 to 83 step forward, 84 to 167 step
    // back, then the pattern repeats. The step itself is requested before the clock starts.
    for (int i = 0; i < 360; ++i) {
        // A new target every 12 frames keeps the carousel gliding the whole time.
        if (i % 12 == 0) (i / 12) % 14 < 7 ? scroller->Next() : scroller->Previous();
        auto a = Clock::now();
        draw();
        frames.push_back(Ms(a, Clock::now()));
    }
    Figures f = Of(frames);
    std::printf("CharacterSelection frame with the carousel moving at %dx%d: median %.2f ms, 90th percentile %.2f ms "
                "(%d instances; target 8 ms)\n",
                Screen::width(), Screen::height(), f.median, f.p90, engine.GetModule<RenderModule>()->stats().instances);
    // Read while the window is still open, since the query needs its GL context.
    std::printf("GL: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // The engine outlives this function's window, so the render module must let go of the renderer
    // before the window closes.
    engine.GetModule<RenderModule>()->SetBackend(nullptr);
    window.Close();
}

}  // namespace

// The scratch folder is cleared at the start as well as the end, so files left by an interrupted
// run can't affect this one. The headless parts come first, before any renderer is attached.
int main() {
    std::filesystem::path data = std::filesystem::temp_directory_path() / "zorvik-bench-characters";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    Application::SetPersistentDataPath(data.string());
    PlayerPrefs::SetFolder(data.string());
    Screen::SetSize(540, 960);
    Engine engine{EngineConfig{1}};
    if (!GameContent::Load(ZORVIK_CONTENT_DIR)) return 1;
    RegisterMainScene(engine.world());
    RegisterCharacterSelectionScene(engine.world());
    engine.world().LoadSceneImmediate(kMainSceneName);
    Frames(engine, 10);
    SceneLoads(engine);
    ModelBuilds(engine);
    RenderedScroller(engine);
    PlayerPrefs::ResetForTests();
    std::filesystem::remove_all(data);
    return 0;
}
