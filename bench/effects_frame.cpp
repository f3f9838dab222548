// Figures for the effect behaviours: a frame of a field of spinning, blinking
// decorations with anchored markers, and the per-frame cost of each behaviour alone.

#include <benchmark/benchmark.h>

#include "foundation/AnchorUI.h"
#include "foundation/ParticleBlink.h"
#include "foundation/Rotate.h"
#include "foundation/TextBlink.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "support/AllocationCounter.h"

using namespace zorvik;

namespace {

// Builds a scene of effect behaviours inside a World build, runs untimed frames until it has
// settled, then times whole engine frames at a fixed simulated step. One benchmark mixes the
// behaviours on a field of decorations and also counts allocations; the other three go through
// RunAlone, which repeats a setup callback 1000 times. Each benchmark function owns its Engine, so
// no scene carries over from one to the next.
constexpr float kFrame = 1.0f / 60.0f;

void MakeCamera() {
    GameObject& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 5, -10});
    cam.AddComponent<Camera>();
}

// `count` decorations, each spinning with a blinking effect and a blinking marker anchored over it.
void BM_FieldOfDecorations(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    World::Current().Build([&] {
        MakeCamera();
        Canvas& canvas = UIFactory::CreateCanvas("HUD");
        for (int i = 0; i < count; ++i) {
            GameObject& deco = GameObject::Create("Deco");
            // Rows of ten: x runs from -5 to 4 and the integer division gives the row as z, so i =
            // 37 lands at x = 2, z = 3.
            deco.transform().SetPosition({static_cast<float>(i % 10) - 5, 0, static_cast<float>(i / 10)});
            deco.AddComponent<Rotate>();
            deco.AddComponent<ParticleSystem>().maxParticles = 20;
            deco.AddComponent<ParticleBlink>().AutoPlay = true;
            Text& marker = UIFactory::CreateText(&canvas.transform(), "Marker", "!", 30);
            marker.gameObject().AddComponent<TextBlink>().text = &marker;
            marker.gameObject().AddComponent<AnchorUI>().objectToFollow = &deco.transform();
        }
    });
    engine.RunFrames(120, kFrame);  // warm
    // Read after the warm-up, so building the scene and the first 120 frames stay out of
    // allocs_per_frame.
    const long long before = alloc::allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        engine.Frame(kFrame);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(alloc::allocations.load() - before) / static_cast<double>(frames);
    // The rate flag scales count by the iterations and divides by the elapsed time; the invert
    // flag turns that into seconds per decoration. With 500 decorations, a 5 ms frame reads as 10
    // us each, the camera's and canvas's share included.
    state.counters["per_decoration"] = benchmark::Counter(static_cast<double>(count),
                                                          benchmark::Counter::kIsIterationInvariantRate |
                                                              benchmark::Counter::kInvert);
}
BENCHMARK(BM_FieldOfDecorations)->Arg(50)->Arg(500);

// One kind of behaviour on 1000 objects, nothing else in the frame.
template <class Setup>
void RunAlone(benchmark::State& state, Setup setup) {
    Engine engine;
    World::Current().Build([&] {
        MakeCamera();
        Canvas& canvas = UIFactory::CreateCanvas("HUD");
        for (int i = 0; i < 1000; ++i) setup(canvas, i);
    });
    engine.RunFrames(60, kFrame);
    for (auto _ : state) engine.Frame(kFrame);
    // This 1000 must match the loop count above, or the time per object comes out wrong.
    state.counters["per_object"] =
        benchmark::Counter(1000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Rotate1000(benchmark::State& state) {
    RunAlone(state, [](Canvas&, int) { GameObject::Create("Coin").AddComponent<Rotate>(); });
}
BENCHMARK(BM_Rotate1000);

void BM_TextBlink1000(benchmark::State& state) {
    RunAlone(state, [](Canvas& canvas, int i) {
        Text& t = UIFactory::CreateText(&canvas.transform(), "Label", "x", 20);
        TextBlink& b = t.gameObject().AddComponent<TextBlink>();
        b.text = &t;
        // Even indices ping-pong and odd ones do not, so the figure averages 500 labels of each
        // mode.
        b.pingpong = i % 2 == 0;
    });
}
BENCHMARK(BM_TextBlink1000);

void BM_AnchorUI1000(benchmark::State& state) {
    RunAlone(state, [](Canvas& canvas, int i) {
        GameObject& deco = GameObject::Create("Deco");
        // Rows of twenty, x from -10 to 9: i = 45 gives x = -5, z = 2.
        deco.transform().SetPosition({static_cast<float>(i % 20) - 10, 0, static_cast<float>(i / 20)});
        GameObject& marker = UIFactory::CreateUIObject("Marker", &canvas.transform());
        marker.AddComponent<AnchorUI>().objectToFollow = &deco.transform();
    });
}
BENCHMARK(BM_AnchorUI1000);

}  // namespace

BENCHMARK_MAIN();
