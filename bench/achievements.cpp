// Figures for the achievements, in the real "Main" scene headless:
//   - progress added to the seven Score achievements, as every landing does, when no
//     notification step is reached: time and heap allocations per call;
//   - a completion with its notification card and its reward popup: the longest frame
//     from the completion until the card has left, and the mean frame over that time.
// It prints figures; it never fails on a timing.

#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/GameContent.h"
#include "content/MainScene.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/runtime/Engine.h"
#include "progression/AchievementKeys.h"
#include "progression/AchievementManager.h"
#include "ui/screens/AchieveCompleteUI.h"

using namespace zorvik;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One engine with the Main scene on its start screen, its files in a folder of its own.
class Rig {
public:
    explicit Rig(const char* name) {
        dir_ = std::filesystem::temp_directory_path() / (std::string("zorvik-bench-") + name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Application::SetPersistentDataPath(dir_.string());
        PlayerPrefs::SetFolder(dir_.string());
        Screen::SetSize(540, 960);
        Debug::SetQuiet(true);
        if (!GameContent::Load(ZORVIK_CONTENT_DIR)) {
            std::fprintf(stderr, "achievements: cannot load the content from %s\n", ZORVIK_CONTENT_DIR);
            std::exit(1);
        }
        RegisterMainScene(engine_.world());
        engine_.world().LoadSceneImmediate("Main");
        engine_.RunFrames(240, kFrame);  // prepared, the start screen up
    }
    ~Rig() {
        PlayerPrefs::ResetForTests();
        std::filesystem::remove_all(dir_);
    }
    Engine& engine() { return engine_; }
    AchievementManager& achievements() { return *AchievementManager::Instance(); }

private:
    Engine engine_{EngineConfig{7}};
    std::filesystem::path dir_;
};

void BM_ScoreProgressWithoutAStep(benchmark::State& state) {
    Rig rig("achievement-progress");
    AchievementManager& m = rig.achievements();
    m.AutoSave = false;
    // Warm: every Score state has been written and its stored texts (the preference
    // and the cloud mirror's copy) have grown to the room of their longest form.
    for (std::string_view key : AchievementKeys::Score) m.AddAchievementProgress(key, 1, true, true);
    for (int i = 0; i < 200; ++i)
        for (std::string_view key : AchievementKeys::Score) m.AddAchievementProgress(key, 0.001f, true, true);
    m.SaveAchievementState(false);
    // This thread's alone: the engine's workers allocate meanwhile.
    const long long before = alloc::threadAllocations;
    long long calls = 0;
    for (auto _ : state) {
        // A millionth of a point: a whole run of the benchmark adds less than one point,
        // never reaching the next step (25 or more).
        for (std::string_view key : AchievementKeys::Score) m.AddAchievementProgress(key, 1e-6f, true, true);
        calls += static_cast<long long>(AchievementKeys::Score.size());
    }
    // Read before the counters' own map allocates.
    const long long allocated = alloc::threadAllocations - before;
    state.counters["allocs_per_call"] = static_cast<double>(allocated) / static_cast<double>(calls);
    state.counters["per_call"] = benchmark::Counter(static_cast<double>(AchievementKeys::Score.size()),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_ScoreProgressWithoutAStep);

void BM_CompletionWithCardAndPopup(benchmark::State& state) {
    Rig rig("achievement-completion");
    AchievementManager& m = rig.achievements();
    // One that pays coins and a character and may open the popup.
    int index = -1;
    for (std::size_t i = 0; i < m.AchievementList.size(); ++i)
        if (m.AchievementList[i].RewardPopupShow && m.AchievementList[i].RewardCoins > 0 &&
            !m.AchievementList[i].CharacterReward.empty()) {
            index = static_cast<int>(i);
            break;
        }
    if (index == -1) {
        state.SkipWithError("no achievement pays coins and a character with a popup");
        return;
    }
    const int frames = static_cast<int>((m.DisplayTime + 0.3f) / kFrame);
    double worst = 0, total = 0;
    long long measured = 0;
    for (auto _ : state) {
        m.States[index] = AchievementState{};
        const auto start = Clock::now();
        m.Unlock(index, true, true);
        rig.engine().Frame(kFrame);
        double first = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        worst = std::max(worst, first);
        total += first;
        for (int f = 1; f < frames; ++f) {
            const auto t = Clock::now();
            rig.engine().Frame(kFrame);
            double ms = std::chrono::duration<double, std::milli>(Clock::now() - t).count();
            worst = std::max(worst, ms);
            total += ms;
        }
        measured += frames;
        if (AchieveCompleteUI* popup = AchieveCompleteUI::Current()) popup->OnOk();
        rig.engine().Frame(kFrame);
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["mean_frame_ms"] = total / static_cast<double>(measured);
}
BENCHMARK(BM_CompletionWithCardAndPopup)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
