// The frame-cost table: each measure of the game beside its floor, both taken in this run
// on this machine, so the ratios can be read side by side.
//   headless frame, hardest Volcano, bot playing      beside an empty engine frame,
//     then its frames by what happened in them (a row added, the scene reloaded, neither)
//   headless simulation, frames per second, every map
//   heap allocations per frame from the second run after a launch, every map
//   cold start to the first interactive frame (the executable from its spawn, sound on)
//                                                      beside a minimal SDL GL window's first swap
//   --version and --help (the executable)           beside starting /bin/true
//   rendered frame at 540x960, the start screen and   beside a clear-and-swap frame in the same window
//   the bot on Glass, with the draw calls of each
//   resident memory of the window playing Main        beside the minimal GL window, before any content
//   peak resident memory of the game, bot in a window  beside the minimal GL window's process
// The window rows need a display (xvfb-run -a build/release/bench/bench_frame_cost); without
// one they say so. It prints figures; it never fails on a timing. Options: --frames N, --quick,
// --map NAME (the per-map rows of that map alone), --window-rows (only those, as the full run
// starts them in a fresh process), --first-swap (a minimal GL window, the cold start's floor),
// --trace (every allocation of the main thread in play passes through alloc::AllocationTraced,
// for a debugger's breakpoint: gdb -ex 'break zorvik::alloc::AllocationTraced'; a frame that
// ended the run is traced too, then marked by alloc::TracedWindowDropped, as its allocations
// are not counted). The allocations in play are the main thread's, the frame's own; those the
// workers made meanwhile are told beside them.

#include "BenchRig.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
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
#include "platform/render/RenderModule.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameWindow.h"
#include "platform/runtime/Runtime.h"
#include "platform/services/Reachability.h"
#include "platform/ui/UIModule.h"
#include "ui/AppInfo.h"
#include "world/LevelManager.h"
#include "world/MapType.h"

extern char** environ;

using namespace zorvik;
using namespace zorvik::bench;
using Clock = std::chrono::steady_clock;

namespace {

void PrintRow(const char* measure, const std::string& now, const std::string& floor, const char* goal) {
    std::printf("| %-52s | %-44s | %-30s | %-34s |\n", measure, now.c_str(), floor.c_str(), goal);
}

std::string Format(const char* fmt, double a, double b = 0, double c = 0, double d = 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, fmt, a, b, c, d);
    return buf;
}

// The content lives in the current world's template library, so each engine loads it.
void LoadContent() {
    if (GameContent::Load(ZORVIK_CONTENT_DIR)) return;
    std::fprintf(stderr, "frame_cost: cannot load the content from %s\n", ZORVIK_CONTENT_DIR);
    std::exit(1);
}

// The Main scene on one map with the bot playing, its files in a scratch folder; with
// `hardest` every level of the map plays as its last one, reloads included.
class Rig : public MainSceneRig {
public:
    Rig(MapType map, bool hardest) : MainSceneRig("frame-cost-" + std::string(MapTypeName(map)), {7, map, hardest}) {
        bot_ = &engine().AddModuleFirst(std::make_unique<Bot>(1000000, std::tmpfile()));
    }
    std::size_t runsEnded() const { return bot_->results().size(); }

private:
    Bot* bot_ = nullptr;
};

double EmptyEngineFrameUs(int frames) {
    Engine engine(EngineConfig{7});
    for (int i = 0; i < 100; ++i) engine.Frame(1.0f / 60.0f);
    std::vector<double> t;
    for (int i = 0; i < frames; ++i) {
        auto a = Clock::now();
        engine.Frame(1.0f / 60.0f);
        t.push_back(Us(a, Clock::now()));
    }
    return Percentile(t, 0.5);
}

// One run of a program: when it was spawned on the steady clock (the same clock in every
// process), how long it ran, what it printed, and its peak resident memory.
struct Spawned {
    double spawnClockMs = 0;
    double ms = -1;
    long peakKb = 0;
    std::string out;
};

double ClockMs(Clock::time_point t) { return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count(); }

Spawned Spawn(const std::vector<std::string>& args, bool keepOutput) {
    Spawned r;
    std::filesystem::path log = std::filesystem::temp_directory_path() / "zorvik-bench-frame-cost.out";
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    auto a = Clock::now();
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return r;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    r.ms = Us(a, Clock::now()) / 1000.0;
    r.spawnClockMs = ClockMs(a);
    r.peakKb = usage.ru_maxrss;
    if (keepOutput) {
        std::ifstream in(log);
        r.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove(log);
    return r;
}

// Milliseconds a run of the executable takes, the median of `times`.
double SpawnMs(const std::vector<std::string>& args, int times) {
    std::vector<double> t;
    for (int i = 0; i < times; ++i) {
        Spawned r = Spawn(args, false);
        if (r.ms < 0) return -1;
        t.push_back(r.ms);
    }
    return Percentile(t, 0.5);
}

// The number printed after `label` in `out`, or -1.
double Printed(const std::string& out, const char* label) {
    auto at = out.find(label);
    return at == std::string::npos ? -1 : std::atof(out.c_str() + at + std::strlen(label));
}

// Milliseconds from a spawn to its first presented frame, the loading of its libraries
// included; -1 when it printed none.
double FirstFrameAfterSpawn(const Spawned& r, const char* label) {
    double at = Printed(r.out, label);
    return at < 0 ? -1 : at - r.spawnClockMs;
}

long ResidentKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

double ProcessCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

void HeadlessRows(int frames, bool quick, bool trace, const char* onlyMap) {
    const double floor = EmptyEngineFrameUs(frames);
    {
        Rig rig(MapType::Volcano, true);
        for (int i = 0; i < 3000; ++i) {
            rig.Tend();
            rig.Frame();
        }
        // Each frame with what happened in it, found outside the timing: a row added (the
        // frame of a hop, which starts a row's planes and a volley), the scene built again
        // (a retry), or neither; the slowest frames are told by kind.
        enum Kind { kOther, kRow, kReload, kKinds };
        static constexpr const char* kKindNames[kKinds] = {"other", "a row added", "the scene reloaded"};
        std::vector<double> t, byKind[kKinds];
        std::vector<int> kinds;
        t.reserve(static_cast<std::size_t>(frames));
        kinds.reserve(static_cast<std::size_t>(frames));
        for (int i = 0; i < frames; ++i) {
            rig.Tend();
            GameManager* before = rig.game();
            const GameObject* newest = before && !before->SpawnerLists.empty() ? before->SpawnerLists.back().Get() : nullptr;
            auto a = Clock::now();
            rig.Frame();
            t.push_back(Us(a, Clock::now()));
            GameManager* after = rig.game();
            const GameObject* now = after && !after->SpawnerLists.empty() ? after->SpawnerLists.back().Get() : nullptr;
            const int kind = after != before ? kReload : (now != newest && now ? kRow : kOther);
            kinds.push_back(kind);
            byKind[kind].push_back(t.back());
        }
        double median = Percentile(t, 0.5), p99 = Percentile(t, 0.99);
        PrintRow("headless frame, hardest Volcano, bot playing",
                 Format("median %.1f us, p99 %.1f us (%.1fx median)", median, p99, p99 / median),
                 Format("empty engine frame %.2f us", floor), "median <= 20 us, p99 <= 3x median");
        int slow[kKinds] = {};
        for (std::size_t i = 0; i < t.size(); ++i)
            if (t[i] >= p99) ++slow[kinds[i]];
        for (int k = 0; k < kKinds; ++k) {
            if (byKind[k].empty()) continue;
            PrintRow(("  frames where " + std::string(kKindNames[k])).c_str(),
                     Format("%.0f frames, median %.1f us, p99 %.1f us; %.0f of the slowest 1%%",
                            static_cast<double>(byKind[k].size()), Percentile(byKind[k], 0.5),
                            Percentile(byKind[k], 0.99), slow[k]),
                     "-", "-");
        }
    }
    // Every map: frames per second of the whole simulation (reloads and all), and the
    // allocations of each frame once the first run after the launch has ended.
    const int mapFrames = quick ? 3000 : 12000;
    for (MapType map : kAllMaps) {
        if (!IsPlayableMap(map) || (onlyMap && MapTypeName(map) != std::string_view(onlyMap))) continue;
        Rig rig(map, false);
        AllocationTally inPlay;
        long long otherThreads = 0;
        double spent = 0;
        for (int i = 0; i < mapFrames; ++i) {
            rig.Tend();
            // In play, as a player sees it: the reload between runs is its own cost.
            bool second = rig.runsEnded() >= 1 && rig.playing();
            const auto cost = rig.MeasuredFrame(trace && second);
            spent += cost.us;
            if (second && rig.playing()) {
                inPlay.Add(cost.allocations);
                otherThreads += cost.otherThreads;
            } else if (trace && second) {
                alloc::TracedWindowDropped();
            }
        }
        std::string name(MapTypeName(map));
        PrintRow(("headless simulation, bot, " + name).c_str(), Format("%.0f frames/s", mapFrames / spent * 1e6), "-",
                 ">= 30,000 frames/s");
        PrintRow(("  allocations per frame in play, second run on, " + name).c_str(),
                 inPlay.frames ? Format("%.2f (at most %.0f in one frame; %.0f on other threads)", inPlay.PerFrame(),
                                        static_cast<double>(inPlay.worst), static_cast<double>(otherThreads))
                         : std::string("no second run in the window"),
                 "-", "0");
    }
}

void ExecutableRows() {
    const std::string exe = ZORVIK_EXECUTABLE;
    const double floor = SpawnMs({"/bin/true"}, 20);
    PrintRow("--version", Format("%.1f ms", SpawnMs({exe, "--version"}, 20)), Format("/bin/true %.1f ms", floor),
             "<= 20 ms");
    PrintRow("--help", Format("%.1f ms", SpawnMs({exe, "--help"}, 20)), Format("/bin/true %.1f ms", floor), "<= 20 ms");
    if (!std::getenv("DISPLAY")) {
        PrintRow("cold start to first interactive frame, sound on", "needs a display", "-", "<= 200 ms");
        return;
    }
    // Sound on: where the machine has no sound card, SDL's dummy device stands in, so the
    // device is opened and fed as on a player's machine.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The floor: a minimal SDL GL window (this program, so the same libraries) to its first swap.
    std::vector<double> floors;
    long floorKb = 0;
    for (int i = 0; i < 5; ++i) {
        Spawned r = Spawn({std::filesystem::read_symlink("/proc/self/exe").string(), "--first-swap"}, true);
        if (double ms = FirstFrameAfterSpawn(r, "first swap at "); ms >= 0) floors.push_back(ms);
        floorKb = std::max(floorKb, r.peakKb);
    }
    const std::string floorText =
        floors.empty() ? std::string("-") : Format("minimal GL window %.0f ms", Percentile(floors, 0.5));
    std::string dir = (std::filesystem::temp_directory_path() / "zorvik-bench-frame-cost-start").string();
    // From the spawn (libraries loaded) and from main, a fresh data folder each time, then the
    // same on the folder the last start left: its shader programs are cached.
    for (bool cached : {false, true}) {
        std::vector<double> spawnToFrame, mainToFrame, mainToWindow, mainToScene;
        for (int i = 0; i < 5; ++i) {
            if (!cached) std::filesystem::remove_all(dir);
            Spawned r = Spawn({exe, "--timing", "--frames", "2", "--data-dir", dir}, true);
            if (double ms = FirstFrameAfterSpawn(r, "steady clock at the first frame: "); ms >= 0) spawnToFrame.push_back(ms);
            if (double ms = Printed(r.out, "first frame presented "); ms >= 0) mainToFrame.push_back(ms);
            if (double ms = Printed(r.out, "window up at "); ms >= 0) mainToWindow.push_back(ms);
            if (double ms = Printed(r.out, "first scene built at "); ms >= 0) mainToScene.push_back(ms);
        }
        char now[200] = "not measured";
        if (!spawnToFrame.empty())
            std::snprintf(now, sizeof now, "%.0f ms (main: window %.0f, scene %.0f, frame %.0f)",
                          Percentile(spawnToFrame, 0.5), Percentile(mainToWindow, 0.5), Percentile(mainToScene, 0.5),
                          Percentile(mainToFrame, 0.5));
        PrintRow(cached ? "  the same, shader programs cached by the start before"
                        : "cold start to first interactive frame, sound on",
                 now, floorText, "<= 200 ms");
    }
    // The game as a player runs it: the bot playing Glass in the window, sound on.
    std::filesystem::remove_all(dir);
    Spawned game = Spawn({exe, "--bot", "--map", "Glass", "--frames", "900", "--no-vsync", "--data-dir", dir}, false);
    std::filesystem::remove_all(dir);
    PrintRow("game process peak resident memory, bot, sound on", Format("%.0f MB", game.peakKb / 1024.0),
             Format("minimal GL window %.0f MB", floorKb / 1024.0), "<= floor + 25 MB");
}

// The window rows run in a process of their own (this program with --window-rows), so its
// resident memory holds the window and the game only, not the headless rows' leftovers.
void WindowRows() {
    const char* goal = "<= 2.5x floor; <= 8 ms, LP_NUM_THREADS=4";
    if (!std::getenv("DISPLAY")) {
        PrintRow("rendered frame 540x960", "needs a display", "-", goal);
        return;
    }
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "zorvik-bench-frame-cost-window";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Application::SetPersistentDataPath(dir.string());
    PlayerPrefs::SetFolder(dir.string());
    Application::SetHeadless(false);
    {
        Engine engine(EngineConfig{7});
        GameWindow window;
        WindowOptions o;
        o.width = 540;
        o.height = 960;
        o.vsync = false;
        std::string why;
        if (!window.Open(o, &why)) {
            PrintRow("rendered frame 540x960", "no window: " + why, "-", goal);
            return;
        }
        engine.GetModule<RenderModule>()->SetBackend(&window.renderer());
        auto draw = [&] {
            window.PumpEvents(engine);
            engine.Frame(1.0f / 60.0f);
            window.Present();
            glFinish();
        };
        // The median wall time of a frame, and the processor time of all the process's threads
        // (the software rasteriser's included) a frame on average: on a loaded machine the
        // second moves less.
        double cpu = 0;
        auto time = [&](int n) {
            std::vector<double> t;
            const double cpu0 = ProcessCpuMs();
            for (int i = 0; i < n; ++i) {
                auto a = Clock::now();
                draw();
                t.push_back(Us(a, Clock::now()) / 1000.0);
            }
            cpu = (ProcessCpuMs() - cpu0) / n;
            return Percentile(t, 0.5);
        };
        auto draws = [&] {
            const UIModule* ui = engine.GetModule<UIModule>();
            const UIRenderStats none;
            const UIRenderStats& f = ui ? ui->renderer().lastFrame() : none;
            const RenderStats& r = engine.GetModule<RenderModule>()->stats();
            return Format("%.0f UI draws (%.0f quads), %.0f mesh draws (%.0f instances)", static_cast<double>(f.drawCalls),
                          static_cast<double>(f.quads), r.batches, r.instances);
        };
        // The floors: the same window and engine with nothing loaded, a clear and a swap, and
        // the memory of that minimal GL window.
        for (int i = 0; i < 30; ++i) draw();
        const double floor = time(200);
        const double floorCpu = cpu;
        const long floorKb = ResidentKb();
        const std::string floorText = Format("clear and swap %.2f ms, cpu %.2f", floor, floorCpu);
        const char* threads = std::getenv("LP_NUM_THREADS");
        const std::string threadNote = threads ? std::string(", LP_NUM_THREADS=") + threads : "";

        LoadContent();
        RegisterMainScene(engine.world());
        engine.world().LoadSceneImmediate("Main");
        if (AppInfo* app = AppInfo::Instance()) app->StartMap = MapType::Glass;
        for (int i = 0; i < 60; ++i) draw();
        // As the game's window does once its start is over.
        ReleaseStartScratch();
        const double start = time(300);
        PrintRow("rendered frame 540x960, start screen",
                 Format("%.2f ms (%.1fx floor), cpu %.1f", start, start / floor, cpu) + threadNote,
                 floorText, goal);
        PrintRow("  draw calls, start screen", draws(), "-", "one per mesh and material");

        engine.AddModuleFirst(std::make_unique<Bot>(1000000, std::tmpfile()));
        for (int i = 0; i < 600; ++i) {
            if (CoinManager* wallet = CoinManager::Instance(); wallet && wallet->Coins() < 20) wallet->AddCoins(1000);
            draw();
        }
        const double frame = time(600);
        const long kb = ResidentKb();
        PrintRow("rendered frame 540x960, bot on Glass",
                 Format("%.2f ms (%.1fx floor), cpu %.1f", frame, frame / floor, cpu) + threadNote,
                 floorText, goal);
        PrintRow("  draw calls, bot on Glass", draws(), "-", "one per mesh and material");
        PrintRow("window resident memory, Main playing", Format("%.0f MB", kb / 1024.0),
                 Format("minimal GL window %.0f MB", floorKb / 1024.0), "<= floor + 25 MB");
        engine.GetModule<RenderModule>()->SetBackend(nullptr);
        if (UIModule* ui = engine.GetModule<UIModule>()) ui->ShutdownGraphics();
        window.Close();
    }
    PlayerPrefs::ResetForTests();
    std::filesystem::remove_all(dir);
}

// The floor of a cold start: SDL's video and a GL 3.3 core context as the game asks for them,
// one clear and one swap; prints the steady clock's reading at the swap.
int FirstSwap() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("first swap", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) return 1;
    glClearColor(0.2f, 0.3f, 0.4f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    std::printf("first swap at %.3f\n", ClockMs(Clock::now()));
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

// Runs this program again for the window rows, its output going straight to ours.
void WindowRowsInOwnProcess() {
    std::fflush(stdout);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    char flag[] = "--window-rows";
    char* argv[] = {self.data(), flag, nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, environ) != 0) {
        PrintRow("rendered frame 540x960", "could not start the window process", "-", "-");
        return;
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

}  // namespace

int main(int argc, char** argv) {
    // As the game's main does, so the window rows hold what the game's process would.
    LimitAllocatorArenas();
    int frames = 10000;
    bool quick = false, trace = false;
    bool windowOnly = false;
    const char* onlyMap = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--quick")) quick = true;
        if (!std::strcmp(argv[i], "--trace")) trace = true;
        if (!std::strcmp(argv[i], "--map") && i + 1 < argc) onlyMap = argv[++i];
        if (!std::strcmp(argv[i], "--window-rows")) windowOnly = true;
        if (!std::strcmp(argv[i], "--first-swap")) return FirstSwap();
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::atoi(argv[++i]);
    }
    Debug::SetQuiet(true);
    Application::SetDataPath(ZORVIK_CONTENT_DIR);
    if (windowOnly) {
        WindowRows();
        return 0;
    }
    PrintRow("measure", "now", "floor, same run", "goal");
    std::printf("|%s|%s|%s|%s|\n", std::string(54, '-').c_str(), std::string(46, '-').c_str(),
                std::string(32, '-').c_str(), std::string(36, '-').c_str());
    HeadlessRows(frames, quick, trace, onlyMap);
    ExecutableRows();
    WindowRowsInOwnProcess();
    return 0;
}
