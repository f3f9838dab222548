// Figures for recording a launch: the cost of a recorded frame (a quiet one and
// one with a tap), the bytes a frame with input takes, and the size of the
// replay of a ten-minute run as a window would record it (frame times that
// wander every frame, a tap a second, the odd completion).

#include <benchmark/benchmark.h>

#include <cstdio>

#include "platform/input/Input.h"
#include "platform/replay/ReplayFormat.h"
#include "platform/replay/ReplayRecorder.h"
#include "platform/runtime/Engine.h"

using namespace zorvik;

namespace {

void Tap() {
    Input::PointerPressed(0, {270, 480});
    Input::PointerReleased(0, {270, 480});
}

// A whole engine frame with the recorder in it, against the same frame without.
void BM_RecordedQuietFrame(benchmark::State& state) {
    Engine engine;
    ReplayRecorder* recorder = nullptr;
    if (state.range(0)) recorder = &engine.AddModuleFirst(std::make_unique<ReplayRecorder>(ReplayHeader{}));
    for (auto _ : state) engine.Frame(1.0f / 60.0f);
    if (recorder) state.counters["bytes_per_frame"] = static_cast<double>(recorder->bodyBytes()) / recorder->frames();
}
BENCHMARK(BM_RecordedQuietFrame)->Arg(0)->Arg(1);

// The recorder's own work for a frame with a tap: the events, the frame record.
void BM_RecordFrameWithTap(benchmark::State& state) {
    Engine engine;
    ReplayRecorder& recorder = engine.AddModuleFirst(std::make_unique<ReplayRecorder>(ReplayHeader{}));
    float dt = 1.0f / 60.0f;
    for (auto _ : state) {
        dt = dt == 1.0f / 60.0f ? 0.0171f : 1.0f / 60.0f;
        recorder.BeginFrame();
        Tap();
        recorder.EndFrame();
        Input::EndFrame();
    }
    state.counters["bytes_per_frame"] = static_cast<double>(recorder.bodyBytes()) / recorder.frames();
}
BENCHMARK(BM_RecordFrameWithTap);

void PrintTenMinuteRun() {
    ReplayBodyWriter w;
    std::size_t inputFrames = 0, inputBytes = 0;
    for (int f = 0; f < 10 * 60 * 60; ++f) {
        // A window's frame time: vsync at 60 Hz with a little jitter each frame.
        float dt = 1.0f / 60.0f + static_cast<float>((f * 7919) % 97 - 48) * 1e-6f;
        std::size_t before = w.bytes().size();
        w.SetFrameTime(dt);
        bool tap = f % 60 == 0;
        if (tap) {
            w.AddInput({InputEventKind::PointerMoved, 0, {271, 483}, {}});
            w.AddInput({InputEventKind::PointerPressed, 0, {271, 483}, {}});
            w.AddInput({InputEventKind::PointerReleased, 0, {271, 483}, {}});
        }
        if (f % 600 == 0) w.AddDelivery(1);
        w.EndFrame();
        if (tap) {
            ++inputFrames;
            inputBytes += w.bytes().size() - before;
        }
    }
    std::string file = EncodeReplay(ReplayHeader{}, w.bytes());
    std::printf("ten-minute run: %zu frames, replay %.1f KB (limit 200 KB); a frame with a tap %.1f bytes "
                "(limit 64)\n",
                static_cast<std::size_t>(w.frames()), static_cast<double>(file.size()) / 1024.0,
                static_cast<double>(inputBytes) / static_cast<double>(inputFrames));
}

}  // namespace

int main(int argc, char** argv) {
    PrintTenMinuteRun();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
