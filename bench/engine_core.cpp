// Figures for the engine core: routine resumption, Instantiate, Ref checks and
// the allocations of a quiet frame.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "support/AllocationCounter.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/runtime/Engine.h"

using namespace zorvik;

namespace {

class Waiter : public Behaviour {
    ZV_COMPONENT(Waiter)
public:
    long long resumes = 0;
    Routine CRLoop() {
        for (;;) {
            co_await NextFrame();
            ++resumes;
        }
    }
};

class Spinner : public Behaviour {
    ZV_COMPONENT(Spinner)
protected:
    void Update() override { transform().Rotate({0, 1, 0}); }
};

void BM_Resume1000Routines(benchmark::State& state) {
    Engine engine;
    Waiter& w = GameObject::Create("w").AddComponent<Waiter>();
    for (int i = 0; i < 1000; ++i) w.StartCoroutine(w.CRLoop());
    engine.Frame(0.016f);
    for (auto _ : state) {
        // Only the routine phase: the frame clock moves so every routine is due.
        Time::BeginFrame(0.016f);
        World::Current().routines().ResumeFrame();
    }
    // Seconds per resumed routine (printed with an SI prefix, e.g. 20n).
    state.counters["per_routine"] =
        benchmark::Counter(1000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Resume1000Routines);

void BM_Instantiate10NodeTemplate(benchmark::State& state) {
    Engine engine;
    // A root with three branches of three nodes: ten objects, one behaviour each.
    GameObject& tpl = World::Current().CreateTemplate("tpl");
    tpl.AddComponent<Spinner>();
    for (int branch = 0; branch < 3; ++branch) {
        Transform* parent = &tpl.transform();
        for (int depth = 0; depth < 3; ++depth) {
            GameObject& node = World::Current().CreateTemplate("node");
            node.AddComponent<Spinner>();
            node.transform().SetParent(parent, false);
            parent = &node.transform();
        }
    }
    for (auto _ : state) {
        GameObject& copy = Instantiate(tpl);
        state.PauseTiming();
        DestroyImmediate(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate10NodeTemplate);

void BM_RefLivenessCheck(benchmark::State& state) {
    Engine engine;
    GameObject& go = GameObject::Create("target");
    Ref<GameObject> ref(go);
    for (auto _ : state) {
        bool alive = static_cast<bool>(ref);
        benchmark::DoNotOptimize(alive);
    }
}
BENCHMARK(BM_RefLivenessCheck);

// The benchmark's frames of `engine`, with the heap allocations per frame as a counter.
void TimeFrames(benchmark::State& state, Engine& engine) {
    const long long before = alloc::allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        engine.Frame(0.016f);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(alloc::allocations.load() - before) / static_cast<double>(frames);
}

void BM_QuietFrame(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 200; ++i) {
        GameObject& go = GameObject::Create("spinner");
        go.AddComponent<Spinner>();
        if (i % 4 == 0) go.AddComponent<Waiter>().StartCoroutine(go.GetComponent<Waiter>()->CRLoop());
    }
    for (int i = 0; i < 10; ++i) engine.Frame(0.016f);  // warm up
    TimeFrames(state, engine);
}
BENCHMARK(BM_QuietFrame);

// A frame that starts one short routine, as a hop or a plane's dip does.
class Hopper : public Behaviour {
    ZV_COMPONENT(Hopper)
public:
    Routine CRHop() {
        co_await NextFrame();
        co_await WaitForSeconds(0.05);
    }

protected:
    void Update() override { StartCoroutine(CRHop(), "CRHopWithALongName"); }
};

void BM_FrameStartingRoutines(benchmark::State& state) {
    Engine engine;
    GameObject::Create("hopper").AddComponent<Hopper>();
    for (int i = 0; i < 60; ++i) engine.Frame(0.016f);  // warm the frame lists
    TimeFrames(state, engine);
}
BENCHMARK(BM_FrameStartingRoutines);

}  // namespace

BENCHMARK_MAIN();
