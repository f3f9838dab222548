#pragma once
// What the whole-game benchmarks share: the Main scene on one map in a scratch
// folder, a frame timed with its heap allocations counted, and the figures drawn
// from many frames, the options of the programs that play it, and the bot's frame
// timed as a Google Benchmark. It brings in the allocation counter (which replaces operator
// new), so a benchmark program includes it from its one source file.

#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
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
#include "platform/core/Screen.h"
#include "platform/kit/CoinManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/runtime/Engine.h"
#include "platform/services/Reachability.h"
#include "platform/services/SavedGames.h"
#include "ui/AppInfo.h"
#include "world/LevelManager.h"
#include "world/MapType.h"

namespace zorvik::bench {

inline double Us(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

// The `q` quantile (0.5 the median) of `v`; 0 for no values.
inline double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

// Heap allocations over some frames: how many frames, how many allocations, the
// most in one frame.
struct AllocationTally {
    long long frames = 0;
    long long allocations = 0;
    long long worst = 0;

    void Add(long long n) {
        ++frames;
        allocations += n;
        worst = std::max(worst, n);
    }
    double PerFrame() const { return frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0; }
};

// The options of a program that plays the Main scene: --seed N, --warm N (frames before
// anything is measured), --frames N (frames measured), --runs N (where a program counts
// runs) and --trace (allocations in settled play call alloc::AllocationTraced(), see
// AllocationCounter.h). Google Benchmark's own options are taken out before.
struct PlayOptions {
    std::uint64_t seed = 7;
    int warm = 3000;
    int frames = 10000;
    int runs = 25;
    bool trace = false;
};

inline PlayOptions ReadPlayOptions(int argc, char** argv) {
    PlayOptions o;
    for (int i = 1; i < argc; ++i) {
        const char* option = argv[i];
        if (!std::strcmp(option, "--trace")) {
            o.trace = true;
            continue;
        }
        if (i + 1 >= argc) break;
        const char* value = argv[i + 1];
        if (!std::strcmp(option, "--seed")) o.seed = std::strtoull(value, nullptr, 10);
        else if (!std::strcmp(option, "--warm")) o.warm = std::atoi(value);
        else if (!std::strcmp(option, "--frames")) o.frames = std::atoi(value);
        else if (!std::strcmp(option, "--runs")) o.runs = std::atoi(value);
        else continue;
        ++i;
    }
    return o;
}

// What the options may change for every rig of a program.
struct RigOptions {
    std::uint64_t seed = 7;
    MapType map = MapType::Glass;
    bool hardest = false;  // every level of the map plays as its last one, reloads included
    bool bullets = true;   // false: the levels fire none (with `hardest`)
    bool offline = true;   // false: the network as the machine has it
};

// One engine with the Main scene loaded on a map at a 540x960 logical screen,
// its files in a folder of its own that goes with it.
class MainSceneRig {
public:
    // `name` tells the scratch folders of the benchmarks and their rigs apart.
    MainSceneRig(const std::string& name, RigOptions options) : engine_(EngineConfig{options.seed}), options_(options) {
        dir_ = std::filesystem::temp_directory_path() / ("zorvik-bench-" + name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Application::SetPersistentDataPath(dir_.string());
        PlayerPrefs::SetFolder(dir_.string());
        Reachability::SetOffline(options.offline);
        Screen::SetSize(540, 960);
        if (!GameContent::Load(ZORVIK_CONTENT_DIR)) {
            std::fprintf(stderr, "%s: cannot load the content from %s\n", name.c_str(), ZORVIK_CONTENT_DIR);
            std::exit(1);
        }
        RegisterMainScene(engine_.world());
        engine_.world().LoadSceneImmediate("Main");
        if (AppInfo* app = AppInfo::Instance()) app->StartMap = options.map;
    }
    ~MainSceneRig() {
        // No write of the saved-game store may still be landing in the folder being removed.
        SavedGameClient::Instance().WaitForIdle();
        PlayerPrefs::ResetForTests();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    MainSceneRig(const MainSceneRig&) = delete;
    MainSceneRig& operator=(const MainSceneRig&) = delete;

    Engine& engine() { return engine_; }

    // What a frame needs from outside the game, not part of the measured frame:
    // coins for the next start (a run costs 10), and the hardest levels on a
    // freshly loaded scene.
    void Tend() {
        if (CoinManager* wallet = CoinManager::Instance(); wallet && wallet->Coins() < 20) wallet->AddCoins(1000);
        if (!options_.hardest) return;
        GameManager* gm = game();
        LevelManager* levels = gm ? gm->levelManager.Get() : nullptr;
        if (!levels || levels == patched_.Get()) return;
        for (MapInfo& m : levels->mapInfos)
            if (m.type == options_.map && !m.Level_Infos.empty())
                for (LevelInfo& l : m.Level_Infos) {
                    l.level = m.Level_Infos.back().level;
                    if (!options_.bullets) l.level.bulletFrequency = 0;
                }
        patched_ = *levels;
    }
    void Frame() { engine_.Frame(1.0f / 60.0f); }
    // `frames` frames, each tended first.
    void Warm(int frames) {
        for (int i = 0; i < frames; ++i) {
            Tend();
            Frame();
        }
    }

    GameManager* game() {
        GameObject* go = GameObject::FindWithTag("GameManager");
        return go ? go->GetComponent<GameManager>() : nullptr;
    }
    bool playing() {
        GameManager* gm = game();
        return gm && gm->gameState() == GameState::Playing;
    }

    // One frame, timed, its allocations counted: those of this (the main) thread, the
    // frame's own, and apart from them those other threads made meanwhile (the services'
    // and the saves' workers). With `trace` each of the frame's own passes through
    // alloc::AllocationTraced() for a debugger to stop at.
    struct FrameCost {
        double us = 0;
        long long allocations = 0;
        long long otherThreads = 0;
    };
    FrameCost MeasuredFrame(bool trace = false) {
        const long long all = alloc::allocations.load(std::memory_order_relaxed);
        const long long own = alloc::threadAllocations;
        if (trace) alloc::TracedWindowBegins();
        alloc::traceAllocations = trace;
        const auto t0 = std::chrono::steady_clock::now();
        Frame();
        const auto t1 = std::chrono::steady_clock::now();
        alloc::traceAllocations = false;
        const long long mine = alloc::threadAllocations - own;
        return {Us(t0, t1), mine, alloc::allocations.load(std::memory_order_relaxed) - all - mine};
    }

    // Times one frame of the bot playing (`sink` takes its lines) as the Google Benchmark
    // `name`, once `warm` frames have filled the pools, and runs it. With `tended`, each
    // frame is tended first, outside the timing.
    void TimeBotFrames(const char* name, int warm, std::FILE* sink, bool tended) {
        engine_.AddModuleFirst(std::make_unique<Bot>(1000000, sink));
        Warm(warm);
        benchmark::RegisterBenchmark(name, [this, tended](benchmark::State& state) {
            for (auto _ : state) {
                if (tended) {
                    state.PauseTiming();
                    Tend();
                    state.ResumeTiming();
                }
                Frame();
            }
        })->Unit(benchmark::kMicrosecond);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::ClearRegisteredBenchmarks();  // it names this rig
    }

private:
    Engine engine_;
    RigOptions options_;
    Ref<LevelManager> patched_;
    std::filesystem::path dir_;
};

}  // namespace zorvik::bench
