// Headless benchmark of the hazards in the real "Main" scene:
//   (a) the bot playing the hardest level of Volcano (every level of the map set
//       to the last one: the most bullets, items and decorations): frame time
//       (median, 90th and 99th percentiles) and heap allocations per frame in
//       steady play, once the bullet, plane and row pools are warm; also with the
//       bullets off, for comparison;
//   (b) the bot's median rows per run on each of the nine maps, as a table.
// It prints figures; it never fails on a timing. Options: --seed N, --warm N,
// --frames N, --runs N (runs per map in (b)), --trace (allocations in settled play
// call alloc::AllocationTraced(), see AllocationCounter.h).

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
#include "platform/services/Reachability.h"
#include "player/BulletManager.h"
#include "ui/AppInfo.h"
#include "world/LevelManager.h"
#include "world/MapType.h"

using namespace zorvik;
using namespace zorvik::bench;

namespace {

// The Main scene on `map`, in a folder of its own.
class HazardRig : public MainSceneRig {
public:
    HazardRig(std::uint64_t seed, MapType map, bool hardest, bool bullets = true)
        : MainSceneRig("hazards-" + std::string(MapTypeName(map)), {seed, map, hardest, bullets}) {}
};

std::size_t BulletsInPlay(GameManager* gm) {
    if (!gm || !gm->bulletManager) return 0;
    std::size_t n = 0;
    for (Transform* child : gm->bulletManager->transform().children()) n += child->gameObject().activeSelf();
    return n;
}

// (a)
void HardestVolcano(const PlayOptions& s, std::FILE* sink, bool bullets) {
    HazardRig rig(s.seed, MapType::Volcano, true, bullets);
    Bot& bot = rig.engine().AddModuleFirst(std::make_unique<Bot>(1000000, sink));
    rig.Warm(s.warm);
    std::vector<double> times, playTimes;
    times.reserve(static_cast<std::size_t>(s.frames));
    playTimes.reserve(static_cast<std::size_t>(s.frames));
    constexpr long long kSettled = 600;  // ten seconds into a run: the field is full and the pools warm
    long long playFrames = 0;
    AllocationTally settled, reusing;
    std::size_t peakBullets = 0;
    std::uint64_t madeBefore = World::Current().instantiateCount();
    std::size_t runsBefore = bot.results().size();
    for (int i = 0; i < s.frames; ++i) {
        rig.Tend();
        const bool playing = rig.playing();
        playFrames = playing ? playFrames + 1 : 0;
        std::uint64_t made0 = World::Current().instantiateCount();
        const auto cost = rig.MeasuredFrame(s.trace && playFrames > kSettled);
        times.push_back(cost.us);
        if (!playing || !rig.playing()) continue;
        playTimes.push_back(cost.us);
        peakBullets = std::max(peakBullets, BulletsInPlay(rig.game()));
        if (World::Current().instantiateCount() == made0) reusing.Add(cost.allocations);
        if (playFrames > kSettled) settled.Add(cost.allocations);
    }
    std::vector<int> rows;
    int deaths[3] = {};
    for (std::size_t i = runsBefore; i < bot.results().size(); ++i) {
        rows.push_back(bot.results()[i].rows);
        ++deaths[static_cast<int>(bot.results()[i].death)];
    }
    std::sort(rows.begin(), rows.end());
    std::printf("(a) bot on the hardest level of Volcano%s, headless, 540x960 logical screen, seed %llu, after %d warm frames:\n",
                bullets ? "" : " with the bullets switched off (for comparison)",
                static_cast<unsigned long long>(s.seed), s.warm);
    std::printf("  frame time over %d frames: median %.1f us, 90th percentile %.1f us, 99th %.1f us (goal: median <= 60 us)\n",
                s.frames, Percentile(times, 0.5), Percentile(times, 0.9), Percentile(times, 0.99));
    std::printf("  frame time while playing (%zu frames): median %.1f us, 90th percentile %.1f us\n", playTimes.size(),
                Percentile(playTimes, 0.5), Percentile(playTimes, 0.9));
    std::printf("  runs ended in the window: %zu (median rows %d; Damage %d, Fall %d, OutOfView %d), objects made in the "
                "window: %llu, most bullets in play: %zu\n",
                rows.size(), rows.empty() ? 0 : rows[rows.size() / 2], deaths[0], deaths[1], deaths[2],
                static_cast<unsigned long long>(World::Current().instantiateCount() - madeBefore), peakBullets);
    std::printf("  allocations per frame while playing, from %lld frames into a run: %.3f (%lld over %lld frames, at most %lld in one; goal 0)\n",
                kSettled, settled.PerFrame(), settled.allocations, settled.frames, settled.worst);
    std::printf("  allocations per frame while playing, frames that made no object: %.3f (%lld over %lld frames)\n",
                reusing.PerFrame(), reusing.allocations, reusing.frames);
}

// (b)
void RowsPerMap(const PlayOptions& s, std::FILE* sink) {
    std::printf("(b) bot rows per run, %d runs per map, seed %llu:\n", s.runs, static_cast<unsigned long long>(s.seed));
    std::printf("  %-10s %5s %12s %9s %7s %5s %10s\n", "map", "runs", "median rows", "max rows", "Damage", "Fall",
                "OutOfView");
    for (MapType map : kAllMaps) {
        if (!IsPlayableMap(map)) {
            // Its card opens the developer panel; a start asked for it plays the first map.
            std::printf("  %-10s %5s %12s %9s   (not a playable map: its card opens the developer panel)\n",
                        std::string(MapTypeName(map)).c_str(), "-", "-", "-");
            continue;
        }
        HazardRig rig(s.seed, map, false);
        Bot& bot = rig.engine().AddModuleFirst(std::make_unique<Bot>(s.runs, sink));
        // An hour of play per run at most; a map whose start opens no run ends early.
        const long long cap = static_cast<long long>(s.runs) * 60 * 60 * 60;
        long long idle = 0;
        for (long long f = 0; f < cap && !bot.finished(); ++f) {
            rig.Tend();
            rig.Frame();
            idle = rig.playing() ? 0 : idle + 1;
            if (idle > 60 * 60) break;  // a minute without a run: this map is not played
        }
        std::vector<int> rows;
        int deaths[3] = {};
        for (const BotRun& r : bot.results()) {
            rows.push_back(r.rows);
            ++deaths[static_cast<int>(r.death)];
        }
        std::sort(rows.begin(), rows.end());
        std::string name(MapTypeName(map));
        if (rows.empty()) {
            std::printf("  %-10s %5d %12s %9s   (no run starts on this map)\n", name.c_str(), 0, "-", "-");
            continue;
        }
        double median = rows.size() % 2 ? rows[rows.size() / 2]
                                         : (rows[rows.size() / 2 - 1] + rows[rows.size() / 2]) / 2.0;
        std::printf("  %-10s %5zu %12.1f %9d %7d %5d %10d\n", name.c_str(), rows.size(), median, rows.back(), deaths[0],
                    deaths[1], deaths[2]);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const PlayOptions s = ReadPlayOptions(argc, argv);
    Debug::SetQuiet(true);
    std::FILE* sink = std::tmpfile();
    HardestVolcano(s, sink, true);
    HardestVolcano(s, sink, false);
    RowsPerMap(s, sink);
    {
        HazardRig rig(s.seed, MapType::Volcano, true);
        rig.TimeBotFrames("HardestVolcanoBotFrame", s.warm, sink, true);
    }
    benchmark::Shutdown();
    std::fclose(sink);
    return 0;
}
