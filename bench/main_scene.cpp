// Headless benchmark of the real "Main" scene:
//   - the frame time while the bot plays on Glass (median, 90th percentile, frames per second);
//   - heap allocations per frame in steady play once the pools are warm, split by game state
//     so the run changes (game over, retry) show apart from the play itself;
//   - objects made while a row of planes keeps feeding, once the pool is warm.
// It prints figures; it never fails on a timing. Options: --seed N, --warm N, --frames N,
// --trace (allocations in settled play call alloc::AllocationTraced(), see AllocationCounter.h).

#include "BenchRig.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/MainScene.h"
#include "flow/Bot.h"
#include "flow/GameManager.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/kit/CoinManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/runtime/Engine.h"
#include "ui/AppInfo.h"
#include "world/SpawnerController.h"

using namespace zorvik;
using namespace zorvik::bench;

namespace {

// The Main scene on Glass, in a folder of its own.
class GlassRig : public MainSceneRig {
public:
    GlassRig(std::uint64_t seed, const char* name)
        : MainSceneRig(name, {.seed = seed, .map = MapType::Glass, .offline = false}) {}
};

// (a) and (b): the bot plays on Glass; first the pools warm, then frames are timed and
// allocations counted frame by frame.
void BotPlay(const PlayOptions& s, std::FILE* sink) {
    GlassRig rig(s.seed, "bot");
    Bot& bot = rig.engine().AddModuleFirst(std::make_unique<Bot>(1000000, sink));
    rig.Warm(s.warm);

    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(s.frames));
    AllocationTally playing, other, reusing, settled;
    long long playFrames = 0;
    constexpr long long kSettled = 1200;  // twenty seconds into a run the field is full and the pools warm
    std::uint64_t madeBefore = World::Current().instantiateCount();
    std::size_t runsBefore = bot.results().size();
    for (int i = 0; i < s.frames; ++i) {
        rig.Tend();
        const bool isPlaying = rig.playing();
        playFrames = isPlaying ? playFrames + 1 : 0;
        std::uint64_t made0 = World::Current().instantiateCount();
        const auto cost = rig.MeasuredFrame(s.trace && playFrames > kSettled);
        const long long n = cost.allocations;
        times.push_back(cost.us);
        // A frame that ends the play (the death) still counts as play.
        if (isPlaying) {
            playing.Add(n);
            // The frame that ends a run (game over, unlocks, the save) is not steady play.
            if (playFrames > kSettled && rig.playing()) settled.Add(n);
            if (World::Current().instantiateCount() == made0) reusing.Add(n);
        } else {
            other.Add(n);
        }
    }
    double median = Percentile(times, 0.5);
    std::printf("bot on Glass, headless, 540x960 logical screen, seed %llu, after %d warm frames:\n",
                static_cast<unsigned long long>(s.seed), s.warm);
    std::printf("  frame time over %d frames: median %.1f us, 90th percentile %.1f us, 99th %.1f us (target 50 us); %.0f frames per second\n",
                s.frames, median, Percentile(times, 0.9), Percentile(times, 0.99), 1e6 / median);
    std::printf("  runs ended in the window: %zu, objects made in the window: %llu\n", bot.results().size() - runsBefore,
                static_cast<unsigned long long>(World::Current().instantiateCount() - madeBefore));
    std::printf("  allocations per frame while playing: %.3f (%lld over %lld frames)\n", playing.PerFrame(),
                playing.allocations, playing.frames);
    // A run starts on a freshly loaded scene, whose pools begin empty: the frames that
    // still make an object are the pools warming; the rest is steady play.
    std::printf("  allocations per frame while playing, frames that made no object: %.3f (%lld over %lld frames, "
                "at most %lld in one frame; target 0)\n",
                reusing.PerFrame(), reusing.allocations, reusing.frames, reusing.worst);
    std::printf("  allocations per frame while playing, from %lld frames into a run: %.3f (%lld over %lld frames; target 0)\n",
                kSettled, settled.PerFrame(), settled.allocations, settled.frames);
    std::printf("  allocations per frame between runs (game over, retry, start): %.3f (%lld over %lld frames)\n",
                other.PerFrame(), other.allocations, other.frames);
    std::printf("  allocations per frame overall: %.3f\n",
                static_cast<double>(playing.allocations + other.allocations) / static_cast<double>(s.frames));
}

// (c): no one plays; the rows keep feeding planes in and retiring them. Once the pool
// is warm no object is made any more.
void RowsFeeding(const PlayOptions& s) {
    GlassRig rig(s.seed, "rows");
    rig.Warm(s.warm);
    GameManager* gm = rig.game();
    int planes = 0;
    if (gm && !gm->SpawnerLists.empty())
        if (GameObject* row = gm->SpawnerLists.front().Get()) planes = row->transform().childCount();
    std::uint64_t made = World::Current().instantiateCount();
    long long a0 = alloc::allocations.load(std::memory_order_relaxed);
    for (int i = 0; i < s.frames; ++i) {
        rig.Tend();
        rig.Frame();
    }
    long long allocs = alloc::allocations.load(std::memory_order_relaxed) - a0;
    std::printf("rows feeding (first row holds %d planes), %d frames after %d warm frames:\n", planes, s.frames, s.warm);
    std::printf("  objects made: %llu (target 0); allocations per frame: %.3f\n",
                static_cast<unsigned long long>(World::Current().instantiateCount() - made),
                static_cast<double>(allocs) / static_cast<double>(s.frames));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const PlayOptions s = ReadPlayOptions(argc, argv);
    Debug::SetQuiet(true);
    std::FILE* sink = std::tmpfile();
    BotPlay(s, sink);
    RowsFeeding(s);
    {
        GlassRig rig(s.seed, "gbench");
        rig.TimeBotFrames("MainSceneBotFrame", s.warm, sink, false);
    }
    benchmark::Shutdown();
    std::fclose(sink);
    return 0;
}
