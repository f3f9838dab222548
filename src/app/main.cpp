// zorvik: the game's executable. It parses the command line, sets the
// application up, registers the scenes and runs the windowed or headless loop.

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <limits>
#include <memory>
#include <system_error>

#include "app/CommandLine.h"
#include "app/ContentFolder.h"
#include "app/Version.h"
#include "flow/Bot.h"
#include "platform/core/Log.h"
#include "ui/AppInfo.h"
#include "world/MapChoice.h"
#include "content/GameContent.h"
#include <optional>
#include "content/DemoScene.h"
#include "content/GalleryScene.h"
#include "content/Scenes.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/render/RenderModule.h"
#include "platform/render/gl/ProgramCache.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/MainThreadQueue.h"
#include "platform/runtime/QuitSignals.h"
#include "platform/runtime/Runtime.h"
#include "platform/services/Reachability.h"
#include "platform/services/GameServices.h"
#include "platform/services/SavedGames.h"
#include "platform/services/ServicesSettings.h"
#include "platform/script/ScriptFile.h"
#include "app/Replays.h"
#include "platform/core/Clock.h"
#include "platform/replay/ReplayPlayer.h"
#include "platform/script/ScriptRunner.h"
#include "platform/core/FileIO.h"

using namespace zorvik;

namespace {

// Reads and checks the script before anything runs; null (with the reason
// printed) when it is refused.
std::unique_ptr<ScriptRunner> LoadScript(const Options& o) {
    std::optional<std::string> text = ReadWholeFile(o.script);
    if (!text) {
        std::fprintf(stderr, "zorvik: cannot read the script %s\n", o.script.c_str());
        return nullptr;
    }
    std::vector<ScriptStep> steps;
    ScriptError error;
    if (!ParseScript(*text, o.headless, steps, error)) {
        std::fprintf(stderr, "zorvik: script %s %s\n", o.script.c_str(), error.Describe().c_str());
        return nullptr;
    }
    // Headless, the script's end is the game's; in a window the player carries on.
    return std::make_unique<ScriptRunner>(std::move(steps), o.headless);
}

// Loads the first scene; a map asked for on the command line becomes the start map.
void LoadFirstScene(Engine& engine, const std::string& scene, std::optional<MapType> map) {
    engine.world().LoadSceneImmediate(scene);
    if (map)
        if (AppInfo* app = AppInfo::Instance()) {
            // Named here, it wins over the map kept from the last time the game closed.
            app->StartMap = *map;
            app->LastSelectMap = *map;
        }
}

// Plays `runs` runs with the bot, headless, and prints a line per run and a summary.
// With a script the bot only plays the runs and the script, which drives the menus, ends the game.
int RunBot(Engine& engine, const Options& o, const std::string& scene, std::optional<MapType> map,
           const ScriptRunner* script) {
    Bot& bot = engine.AddModuleFirst(std::make_unique<Bot>(o.runs, stdout, o.botRows, script != nullptr));
    LoadFirstScene(engine, scene, map);
    // A generous cap so a stuck game cannot hang the run: an hour of play per run.
    const long long cap = static_cast<long long>(o.runs) * 60 * 60 * 60;
    long long frames = 0;
    QuitSignals::Install();
    while ((script || !bot.finished()) && frames < cap && !engine.quitRequested() && !QuitSignals::Received()) {
        engine.Frame(1.0f / 60.0f);
        ++frames;
    }
    // The last run, a signal or a cap all leave through the quit path, which saves.
    engine.Quit();
    bot.PrintSummary();
    if (!bot.finished() && QuitSignals::Received()) {
        std::fprintf(stderr, "zorvik: stopped by a signal after %zu runs\n", bot.results().size());
        return 0;
    }
    if (script && script->exitCode() != 0) return script->exitCode();
    if (!script && !bot.finished()) {
        std::fprintf(stderr, "zorvik: the bot stopped after %lld frames without finishing its runs\n", frames);
        return 1;
    }
    return 0;
}

constexpr const char* kMusicClip = "music";

// Adds a sound to the library on the first frame that finds it made.
class LateSound final : public EngineModule {
public:
    explicit LateSound(std::future<AudioClipRef> clip) : clip_(std::move(clip)) {}
    void BeginFrame() override {
        if (!clip_.valid() || clip_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        SoundLibrary::Add(clip_.get());
    }

private:
    std::future<AudioClipRef> clip_;
};

void PrintDemoReport(const RunResult& result) {
    std::printf("zorvik %s: ran %d frames of %s\n", GameVersion(), result.frames,
                Application::isHeadless() ? "the headless loop" : "the window loop");
    if (auto* director = FindObjectOfType<DemoDirector>()) {
        for (const std::string& e : director->events()) std::printf("  %s\n", e.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    LimitAllocatorArenas();
    Options o;
    CLI::App app{kCommandLineDescription};
    DescribeCommandLine(app, o);
    CLI11_PARSE(app, argc, argv);
    std::string contentError;
    std::optional<std::string> contentDir = FindContentFolder(o.contentDir, contentError);
    if (!contentDir) {
        std::fprintf(stderr, "zorvik: %s\n", contentError.c_str());
        return 1;
    }
    // What a cold start still waits for, each the driver's or the game's own: the GL
    // driver's start (a bare SDL GL window's first swap, which the frame-cost bench
    // measures beside it, is more than half of it on software GL); the first frame, where
    // the driver compiles each shader variant at its first draw; the Main scene's build
    // (every screen, the developer panel's pictures included); and on a first start the
    // saves of the new player's defaults during that build, each flushed to the disk, as
    // the game saves at once. The sounds are made on workers while the rest starts and the
    // window opens: the effects on one, the music (most of the work) on another; a question
    // answered by the command line alone (--version, --help) makes none.
    std::future<std::vector<AudioClipRef>> sounds = std::async(std::launch::async, [] {
        std::vector<AudioClipRef> clips;
        for (const std::string& name : SynthesizedSoundNames())
            if (name != kMusicClip) clips.push_back(SynthesizeSound(name));
        return clips;
    });
    std::future<AudioClipRef> music = std::async(std::launch::async, [] { return SynthesizeSound(kMusicClip); });

    // A replay brings its own seed, map, screen, network and data, and plays alone.
    PreparedReplay replay;
    if (!o.replay.empty()) {
        if (o.bot || !o.script.empty() || !o.record.empty()) {
            std::fprintf(stderr, "zorvik: a replay plays alone: no --bot, --script or --record with --replay\n");
            return 2;
        }
        std::string why;
        if (!replay.Load(o.replay, GameVersion(), why)) {
            std::fprintf(stderr, "zorvik: cannot replay %s: %s\n", o.replay.c_str(), why.c_str());
            return 2;
        }
        const ReplayHeader& h = replay.header();
        o.dataDir = replay.scratch().string();
        o.seed = h.seed;
        o.map = h.map;
        o.offline = !h.online;
        o.width = h.screenWidth;
        o.height = h.screenHeight;
        Clock::Set(DateTime(h.clockTicks, DateTimeKind::Utc), ClockMode::Running);
    }
    // The data folder is made only once the whole command line has been accepted:
    // a refused one leaves nothing behind.
    std::string dataDir = o.dataDir.empty() ? Application::DefaultPersistentDataPath() : o.dataDir;
    Application::SetPersistentDataPath(dataDir);
    Application::SetVersion(GameVersion());
    Application::SetDataPath(*contentDir);
    Application::SetHeadless(o.headless);
    Reachability::SetOffline(o.offline);
    // Headless, a service's answer lands a fixed number of frames after its request,
    // so a seeded run repeats whatever the disk and the network take.
    MainThreadQueue::SetMode(o.headless ? DeliveryMode::Lockstep : DeliveryMode::Free);

    // Every launch records itself, from the files it starts from; the game's clock
    // runs from the moment it started, so a replay reads the same times again.
    ReplayHeader recordingHeader;
    std::vector<std::string> recordingPaths;
    if (o.replay.empty()) {
        recordingHeader.game = GameVersion();
        recordingHeader.seed = o.seed;
        recordingHeader.map = o.map;
        recordingHeader.screenWidth = o.width;
        recordingHeader.screenHeight = o.height;
        recordingHeader.online = !o.offline;
        recordingHeader.files = SnapshotDataFolder(dataDir);
        DateTime now = Clock::UtcNow();
        Clock::Set(now, ClockMode::Running);
        recordingHeader.clockTicks = now.ToUniversalTime().ticks();
        recordingPaths.push_back((std::filesystem::path(dataDir) / "replays" / "last.zvr").string());
        if (!o.record.empty()) recordingPaths.push_back(o.record);
    }
    // Cloud writes still in flight at exit finish before anything they use is torn down.
    struct FinishCloudWrites {
        ~FinishCloudWrites() {
            GameServices::Current().WaitForIdle();
            SavedGameClient::Instance().WaitForIdle();
        }
    } finishCloudWrites;
    Engine engine(EngineConfig{o.seed});
    // Windowed, the content's templates are built on a worker while the window opens
    // (RunWindowed); the files are read and checked here, so a refused start still
    // opens no window and writes nothing.
    const bool contentLoaded = RegisterGameScenes(
        engine.world(), &contentError, o.headless ? ContentTemplates::WithTheFiles : ContentTemplates::ByTheCaller);
    const double contentMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    std::string scene = !o.scene.empty() ? o.scene : (o.gallery ? kGallerySceneName : DefaultSceneName(engine.world()));
    // A damaged content file stops the game here, naming the file and the member:
    // started on half its content it would run and never play right.
    if (!contentLoaded && (o.scene.empty() ? !o.gallery : o.scene == kMainSceneName)) {
        std::fprintf(stderr, "zorvik: cannot start the game: %s\n", contentError.c_str());
        return 1;
    }
    if (!engine.world().HasScene(scene)) {
        std::fprintf(stderr, "zorvik: there is no scene called \"%s\"\n", scene.c_str());
        return 1;
    }
    std::optional<MapType> map;
    if (!o.map.empty()) {
        map = FindPlayableMap(o.map, GameContent::catalogue());
        if (!map) {
            std::fprintf(stderr, "zorvik: there is no playable map called \"%s\"; the maps are: %s\n", o.map.c_str(),
                         PlayableMapList(GameContent::catalogue()).c_str());
            return 1;
        }
    }
    LaunchRecording* recording = nullptr;
    if (o.replay.empty())
        recording = &engine.AddModule(
            std::make_unique<LaunchRecording>(engine, std::move(recordingHeader), std::move(recordingPaths)));
    ReplayPlayer* player = nullptr;
    std::unique_ptr<RunLog> replayRuns;
    if (!o.replay.empty()) {
        player = &engine.AddModuleFirst(std::make_unique<ReplayPlayer>(replay.header(), replay.TakeFrames()));
        replayRuns = std::make_unique<RunLog>();
    }
    ScriptRunner* script = nullptr;
    std::unique_ptr<ScriptRunner> runner;
    if (!o.script.empty()) {
        runner = LoadScript(o);
        if (!runner) return ScriptRunner::kStepFailed;
    }
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "zorvik: cannot create the data folder %s: %s\n", dataDir.c_str(), ec.message().c_str());
        return 1;
    }
    // The services settings live in the data folder; a refused address or name
    // changes nothing in it.
    std::string servicesError;
    if (!ServicesSettings::Apply(o.services, o.player, servicesError)) {
        std::fprintf(stderr, "zorvik: %s\n", servicesError.c_str());
        return 1;
    }
    if (runner) script = &engine.AddModuleFirst(std::move(runner));
    if (o.bot && o.headless) {
        Debug::SetQuiet(true);
        // The headless bot never hears the music, so a run does not wait for it to be added.
        for (AudioClipRef& clip : sounds.get()) SoundLibrary::Add(std::move(clip));
        int code = RunBot(engine, o, scene, map, script);
        if (recording) recording->Save();
        return code;
    }
    // In a window the bot plays visibly, for as long as the window is open (or --frames).
    if (o.bot) engine.AddModuleFirst(std::make_unique<Bot>(o.runs, stdout, o.botRows, script != nullptr));

    RunOptions run;
    run.frames = o.frames;
    if (!o.screenshot.empty() && run.frames == 0) run.frames = 60;
    // Headless, a script runs until its end unless --frames cuts it short.
    if ((script || player) && o.headless && run.frames == 0) run.frames = std::numeric_limits<int>::max();
    if (player && o.headless) Debug::SetQuiet(true);
    run.width = o.width;
    run.height = o.height;
    run.screenshot = o.screenshot;
    run.vsync = !o.noVsync && o.screenshot.empty();
    run.audio = !o.mute;
    run.multisample = o.msaa;
    run.started = started;
    if (!o.headless && contentLoaded)
        run.besideWindow = [] {
            GameContent::BuildTemplates();
            GameContent::PaintStartScreenPictures();
        };
    // Windowed, the linked shader programs are kept with the data, so later starts link none.
    if (!o.headless) gl::ProgramCache::SetFolder((std::filesystem::path(dataDir) / "cache" / "programs").string());
    auto ready = [&] {
        for (AudioClipRef& clip : sounds.get()) SoundLibrary::Add(std::move(clip));
        // Headless, every run has the music from its first frame, so it repeats exactly; in a
        // window the first frame does not wait for it (the music starts with a run, later).
        if (o.headless) SoundLibrary::Add(music.get());
        else engine.AddModule(std::make_unique<LateSound>(std::move(music)));
        LoadFirstScene(engine, scene, map);
    };
    RunResult result = o.headless ? RunHeadless(engine, run, ready) : RunWindowed(engine, run, ready);
    if (recording) recording->Save();
    if (player) {
        // The replay's lines, in the bot's format, and whether they are the recorded ones.
        bool same = player->finished() && !player->damaged() &&
                    ReportReplay(replay.header(), *replayRuns, player->diverged(), stdout);
        if (!player->finished()) std::fprintf(stderr, "zorvik: the replay was stopped before its end\n");
        return same ? 0 : 1;
    }
    if (!result.error.empty()) std::fprintf(stderr, "zorvik: %s\n", result.error.c_str());
    if (result.exitCode != 0) return result.exitCode;
    if (script && script->exitCode() != 0) return script->exitCode();

    if (scene == kDemoSceneName) PrintDemoReport(result);
    else std::printf("zorvik %s: ran %d frames of scene \"%s\"\n", GameVersion(), result.frames, scene.c_str());
    if (!o.screenshot.empty()) std::printf("screenshot written to %s\n", o.screenshot.c_str());
    if (o.timing && !o.headless) {
        std::printf("start-up: content read at %.1f ms; window up at %.1f ms, its templates built beside it at %.1f ms;"
                    " first scene built at %.1f ms\n",
                    contentMs, result.windowMs, result.besideWindowMs, result.readyMs);
        std::printf("first frame presented %.1f ms after start\n", result.firstFrameMs);
        std::printf("steady clock at the first frame: %.3f ms\n", result.firstFrameClockMs);
        std::printf("longest frame %.1f ms of %d frames (after the first)\n", result.longestFrameMs, result.frames);
    }
    return 0;
}
