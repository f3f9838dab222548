// Figures for recording a launch: the cost of a recorded frame (a quiet one and
// one with a tap), the bytes a frame with input takes, and the size of the
// replay of a ten-minute run as a window would record it (frame times that
// wander every frame, a tap a second, the odd completion). And for playing a long
// one back: a frame read from the file, and the memory that takes against
// decoding the whole body at once.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/replay/ReplayFile.h"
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

// The body of a bot launch of many runs: a tap every few frames, as the bot plays.
std::string LongLaunchBody(int frames) {
    ReplayBodyWriter w;
    for (int f = 0; f < frames; ++f) {
        w.SetFrameTime(1.0f / 60.0f);
        if (f % 12 == 0) {
            w.AddInput({InputEventKind::PointerPressed, 0, {270, 700}, {}});
            w.AddInput({InputEventKind::PointerReleased, 0, {270, 700}, {}});
        }
        w.EndFrame();
    }
    return w.bytes();
}

std::string WriteLongLaunch(int frames) {
    ReplayHeader h;
    h.game = "bench";
    h.frames = static_cast<std::uint64_t>(frames);
    const std::string path =
        (std::filesystem::temp_directory_path() / ("zorvik-bench-replay-" + std::to_string(::getpid()) + ".zvr"))
            .string();
    std::ofstream(path, std::ios::binary) << EncodeReplay(h, LongLaunchBody(frames));
    return path;
}

// A frame read from a long recording's file, as playback reads it.
void BM_ReadFrameFromFile(benchmark::State& state) {
    const std::string path = WriteLongLaunch(2'000'000);
    ReplayFile file;
    std::string error;
    if (!file.Open(path, "bench", error)) state.SkipWithError(error.c_str());
    ReplayBodyReader frames = file.TakeFrames();
    ReplayFrame frame;
    for (auto _ : state) {
        if (!frames.Next(frame, error)) {
            state.PauseTiming();
            ReplayFile again;
            if (!again.Open(path, "bench", error)) state.SkipWithError(error.c_str());
            frames = again.TakeFrames();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(frame.deltaTime);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadFrameFromFile);

// What playing a launch of about 2,300 of the bot's runs holds: the reader's one
// buffer, against every frame decoded at once.
void PrintLongReplayMemory() {
    constexpr int kFrames = 4'000'000;
    const std::string path = WriteLongLaunch(kFrames);
    const std::uintmax_t bytes = std::filesystem::file_size(path);
    ReplayFile file;
    std::string error;
    if (!file.Open(path, "bench", error)) {
        std::printf("long replay: %s\n", error.c_str());
        return;
    }
    ReplayBodyReader reader = file.TakeFrames();
    const std::size_t held = reader.bufferBytes();

    // The heap in use, mapped blocks (the frame list's) included.
    const auto heap = [] {
        const struct mallinfo2 m = mallinfo2();
        return m.uordblks + m.hblkhd;
    };
    const std::size_t before = heap();
    std::vector<ReplayFrame> whole;
    {
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ReplayHeader h;
        std::string body;
        if (!DecodeReplay(text, "bench", h, body, error) || !DecodeReplayBody(body, whole, error))
            std::printf("long replay: %s\n", error.c_str());
    }
    const std::size_t decoded = heap() - before;
    std::printf("long replay: %d frames, file %.1f MB; read from the file it holds %zu KiB, its frames "
                "decoded at once %.1f MB\n",
                kFrames, static_cast<double>(bytes) / 1e6, held / 1024, static_cast<double>(decoded) / 1e6);
    std::filesystem::remove(path);
}

}  // namespace

int main(int argc, char** argv) {
    PrintTenMinuteRun();
    PrintLongReplayMemory();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
