// Figures for the achievements, in the real "Main" scene headless:
//   - progress added to the seven Score achievements, as every landing does, when no
//     notification step is reached: time and heap allocations per call;
//   - a completion with its notification card and its reward popup: the completion's
//     own frame, the longest frame until the card has left (wall and the thread's CPU
//     time), and the mean frame over that time.
// It prints figures; it never fails on a timing.

#include "BenchRig.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <time.h>

#include "content/GameContent.h"
#include "content/MainScene.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/runtime/Engine.h"
#include "platform/services/SavedGames.h"
#include "progression/AchievementKeys.h"
#include "progression/AchievementManager.h"
#include "ui/screens/AchieveCompleteUI.h"

using namespace zorvik;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// One engine with the Main scene on its start screen, its files in a folder of its own.
class Rig : public bench::MainSceneRig {
public:
    explicit Rig(const char* name) : bench::MainSceneRig(name, {.offline = false}) {
        Debug::SetQuiet(true);
        engine().RunFrames(240, kFrame);  // prepared, the start screen up
    }
    AchievementManager& achievements() { return *AchievementManager::Instance(); }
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
    // Wall time counts the moments a loaded machine gives the thread to others; the
    // thread's own CPU time is the work a frame does. Both are printed.
    double worst = 0, worstCpu = 0, completion = 0, completionCpu = 0, total = 0;
    long long measured = 0;
    for (auto _ : state) {
        m.States[index] = AchievementState{};
        for (int f = 0; f < frames; ++f) {
            const auto t = Clock::now();
            const double cpu = ThreadCpuMs();
            if (f == 0) m.Unlock(index, true, true);  // the completion, its card, its popup and its reward
            rig.engine().Frame(kFrame);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t).count();
            const double cpuMs = ThreadCpuMs() - cpu;
            worst = std::max(worst, ms);
            worstCpu = std::max(worstCpu, cpuMs);
            if (f == 0) {
                completion = std::max(completion, ms);
                completionCpu = std::max(completionCpu, cpuMs);
            }
            total += ms;
        }
        measured += frames;
        if (AchieveCompleteUI* popup = AchieveCompleteUI::Current()) popup->OnOk();
        rig.engine().Frame(kFrame);
    }
    state.counters["completion_frame_ms"] = completion;
    state.counters["completion_frame_cpu_ms"] = completionCpu;
    state.counters["worst_frame_ms"] = worst;
    state.counters["worst_frame_cpu_ms"] = worstCpu;
    state.counters["mean_frame_ms"] = total / static_cast<double>(measured);
}
BENCHMARK(BM_CompletionWithCardAndPopup)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
