// Headless benchmark of the real "Main" scene:
//   - the frame time while the bot plays on Glass (median, 90th percentile, frames per second);
//   - heap allocations per frame in steady play once the pools are warm, split by game state
//     so the run changes (game over, retry) show apart from the play itself;
//   - objects made while a row of planes keeps feeding, once the pool is warm.
// It prints figures; it never fails on a timing. Options: --seed N, --warm N, --frames N,
// --trace (allocations in settled play call alloc::AllocationTraced(), see AllocationCounter.h).

#include "support/AllocationCounter.h"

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
using Clock = std::chrono::steady_clock;

namespace {

struct Settings {
    std::uint64_t seed = 7;
    int warm = 3000;
    int frames = 10000;
    bool trace = false;  // --trace: allocations during play pass through alloc::AllocationTraced()
};

// One engine with the Main scene loaded on Glass, its files in a folder of its own.
class MainSceneRig {
public:
    explicit MainSceneRig(std::uint64_t seed, const char* name) : engine_(EngineConfig{seed}) {
        dir_ = std::filesystem::temp_directory_path() / (std::string("zorvik-bench-") + name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Application::SetPersistentDataPath(dir_.string());
        PlayerPrefs::SetFolder(dir_.string());
        Screen::SetSize(540, 960);
        if (!GameContent::Load(ZORVIK_CONTENT_DIR)) {
            std::fprintf(stderr, "main_scene: cannot load the content from %s\n", ZORVIK_CONTENT_DIR);
            std::exit(1);
        }
        RegisterMainScene(engine_.world());
        engine_.world().LoadSceneImmediate("Main");
        if (AppInfo* app = AppInfo::Instance()) app->StartMap = MapType::Glass;
    }
    ~MainSceneRig() {
        PlayerPrefs::ResetForTests();
        std::filesystem::remove_all(dir_);
    }
    Engine& engine() { return engine_; }
    // Coins for the next start (a run costs 10) are topped up outside the measured frame.
    void Tend() {
        if (CoinManager* wallet = CoinManager::Instance(); wallet && wallet->Coins() < 20) wallet->AddCoins(1000);
    }
    void Frame() { engine_.Frame(1.0f / 60.0f); }
    GameManager* game() {
        GameObject* go = GameObject::FindWithTag("GameManager");
        return go ? go->GetComponent<GameManager>() : nullptr;
    }

private:
    Engine engine_;
    std::filesystem::path dir_;
};

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::micro>(b - a).count(); }

double Percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

// (a) and (b): the bot plays on Glass; first the pools warm, then frames are timed and
// allocations counted frame by frame.
void BotPlay(const Settings& s, std::FILE* sink) {
    MainSceneRig rig(s.seed, "bot");
    Bot& bot = rig.engine().AddModuleFirst(std::make_unique<Bot>(1000000, sink));
    for (int i = 0; i < s.warm; ++i) {
        rig.Tend();
        rig.Frame();
    }

    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(s.frames));
    long long playing = 0, playingAllocs = 0, other = 0, otherAllocs = 0;
    long long worstFrame = 0, reusing = 0, reusingAllocs = 0, settled = 0, settledAllocs = 0, playFrames = 0;
    constexpr long long kSettled = 1200;  // twenty seconds into a run the field is full and the pools warm
    std::uint64_t madeBefore = World::Current().instantiateCount();
    std::size_t runsBefore = bot.results().size();
    for (int i = 0; i < s.frames; ++i) {
        rig.Tend();
        GameManager* gm = rig.game();
        bool isPlaying = gm && gm->gameState() == GameState::Playing;
        playFrames = isPlaying ? playFrames + 1 : 0;
        std::uint64_t made0 = World::Current().instantiateCount();
        long long a0 = alloc::allocations.load(std::memory_order_relaxed);
        alloc::traceAllocations.store(s.trace && playFrames > kSettled, std::memory_order_relaxed);
        auto t0 = Clock::now();
        rig.Frame();
        auto t1 = Clock::now();
        alloc::traceAllocations.store(false, std::memory_order_relaxed);
        long long n = alloc::allocations.load(std::memory_order_relaxed) - a0;
        times.push_back(Ms(t0, t1));
        // A frame that ends the play (the death) still counts as play.
        if (isPlaying) {
            ++playing;
            playingAllocs += n;
            // The frame that ends a run (game over, unlocks, the save) is not steady play.
            GameManager* after = rig.game();
            bool stillPlaying = after && after->gameState() == GameState::Playing;
            if (playFrames > kSettled && stillPlaying) {
                ++settled;
                settledAllocs += n;
            }
            if (World::Current().instantiateCount() == made0) {
                ++reusing;
                reusingAllocs += n;
                worstFrame = std::max(worstFrame, n);
            }
        } else {
            ++other;
            otherAllocs += n;
        }
    }
    double median = Percentile(times, 0.5);
    std::printf("bot on Glass, headless, 540x960 logical screen, seed %llu, after %d warm frames:\n",
                static_cast<unsigned long long>(s.seed), s.warm);
    std::printf("  frame time over %d frames: median %.1f us, 90th percentile %.1f us, 99th %.1f us (target 50 us); %.0f frames per second\n",
                s.frames, median, Percentile(times, 0.9), Percentile(times, 0.99), 1e6 / median);
    std::printf("  runs ended in the window: %zu, objects made in the window: %llu\n", bot.results().size() - runsBefore,
                static_cast<unsigned long long>(World::Current().instantiateCount() - madeBefore));
    std::printf("  allocations per frame while playing: %.3f (%lld over %lld frames)\n",
                playing ? static_cast<double>(playingAllocs) / static_cast<double>(playing) : 0.0, playingAllocs, playing);
    // A run starts on a freshly loaded scene, whose pools begin empty: the frames that
    // still make an object are the pools warming; the rest is steady play.
    std::printf("  allocations per frame while playing, frames that made no object: %.3f (%lld over %lld frames, "
                "at most %lld in one frame; target 0)\n",
                reusing ? static_cast<double>(reusingAllocs) / static_cast<double>(reusing) : 0.0, reusingAllocs, reusing,
                worstFrame);
    std::printf("  allocations per frame while playing, from %lld frames into a run: %.3f (%lld over %lld frames; target 0)\n",
                kSettled, settled ? static_cast<double>(settledAllocs) / static_cast<double>(settled) : 0.0, settledAllocs,
                settled);
    std::printf("  allocations per frame between runs (game over, retry, start): %.3f (%lld over %lld frames)\n",
                other ? static_cast<double>(otherAllocs) / static_cast<double>(other) : 0.0, otherAllocs, other);
    std::printf("  allocations per frame overall: %.3f\n",
                static_cast<double>(playingAllocs + otherAllocs) / static_cast<double>(s.frames));
}

// (c): no one plays; the rows keep feeding planes in and retiring them. Once the pool
// is warm no object is made any more.
void RowsFeeding(const Settings& s) {
    MainSceneRig rig(s.seed, "rows");
    for (int i = 0; i < s.warm; ++i) {
        rig.Tend();
        rig.Frame();
    }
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

MainSceneRig* gRig = nullptr;

void BM_MainSceneBotFrame(benchmark::State& state) {
    for (auto _ : state) gRig->Frame();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Settings s;
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--trace")) s.trace = true;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--seed")) s.seed = std::strtoull(argv[i + 1], nullptr, 10);
        else if (!std::strcmp(argv[i], "--warm")) s.warm = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--frames")) s.frames = std::atoi(argv[i + 1]);
    }
    Debug::SetQuiet(true);
    std::FILE* sink = std::tmpfile();
    BotPlay(s, sink);
    RowsFeeding(s);
    {
        MainSceneRig rig(s.seed, "gbench");
        rig.engine().AddModuleFirst(std::make_unique<Bot>(1000000, sink));
        for (int i = 0; i < s.warm; ++i) {
        rig.Tend();
        rig.Frame();
    }
        gRig = &rig;
        benchmark::RegisterBenchmark("MainSceneBotFrame", BM_MainSceneBotFrame)->Unit(benchmark::kMicrosecond);
        benchmark::RunSpecifiedBenchmarks();
        gRig = nullptr;
    }
    benchmark::Shutdown();
    std::fclose(sink);
    return 0;
}
