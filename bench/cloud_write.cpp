// Main-thread cost of writing the cloud saved game with a mirror of 200 entries:
// the WriteSavedGame call (refresh from the stored preferences, JSON text, hand-off
// to the background writer) plus the frame that delivers its completion. The file
// work itself runs on the service's thread and is not counted. Target: at most 1 ms.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/runtime/Engine.h"
#include "platform/services/SavedGames.h"
#include "progression/SavedGameManager.h"

using namespace zorvik;
using Clock = std::chrono::steady_clock;

namespace {

struct Rig {
    std::filesystem::path dir;
    std::unique_ptr<Engine> engine;
    SavedGameManager* manager = nullptr;

    Rig() {
        dir = std::filesystem::temp_directory_path() / ("zorvik-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        PlayerPrefs::SetFolder((dir / "prefs").string());
        SavedGameClient::SetCloudFolder((dir / "cloud").string());
        engine = std::make_unique<Engine>();
        manager = &GameObject::Create("SavedGameManager").AddComponent<SavedGameManager>();
        for (int i = 0; i < 200; ++i) {
            const std::string key = "AchievementState_" + std::to_string(i);
            switch (i % 3) {
                case 0: manager->SavePlayerPrefsInt(key, i * 7, false); break;
                case 1: manager->SavePlayerPrefsFloat(key, i * 0.5f, false); break;
                default:
                    manager->SavePlayerPrefsString(key, R"({"Index":)" + std::to_string(i) +
                                                            R"(,"Progress":12,"LastProgressUpdate":1,"Achieved":false})",
                                                   false);
            }
        }
        manager->OpenSavedGame();
        Settle();
    }
    ~Rig() {
        SavedGameClient::Instance().WaitForIdle();
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    void Settle() {
        for (int i = 0; i < 4; ++i) {
            SavedGameClient::Instance().WaitForIdle();
            engine->Frame(1.0f / 60.0f);
        }
    }
};

void BM_CloudWriteMainThread(benchmark::State& state) {
    Rig rig;
    double worst = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        rig.manager->WriteSavedGame();
        const auto t1 = Clock::now();
        // Not counted: the background write, and the re-open the next write needs.
        SavedGameClient::Instance().WaitForIdle();
        const auto t2 = Clock::now();
        rig.engine->Frame(1.0f / 60.0f);  // delivers the completion
        const auto t3 = Clock::now();
        rig.Settle();
        const double mainThread = std::chrono::duration<double>((t1 - t0) + (t3 - t2)).count();
        worst = std::max(worst, mainThread);
        state.SetIterationTime(mainThread);
        if (!rig.manager->SavedGameSuccessSavedForWaitProcess) state.SkipWithError("the write failed");
    }
    state.counters["worst_ms"] = worst * 1000.0;
    state.counters["record_bytes"] = static_cast<double>(rig.manager->gameSave.ToJson().size());
}
BENCHMARK(BM_CloudWriteMainThread)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_MirrorToJson200(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) {
        rig.manager->gameSave.RestoreByPlayerPrefs();
        benchmark::DoNotOptimize(rig.manager->gameSave.ToJson());
    }
}
BENCHMARK(BM_MirrorToJson200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
