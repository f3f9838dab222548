/*
 * Records a bot-played game to a file, replays it in a second engine and compares the runs;
 * further tests check which recordings are refused and which files a recording takes along. The
 * round trip has two scopes with an Engine each, and only the file on disk and a copy of the
 * recorded header pass between them. Each scope calls OpenFolder, Clock::Set and LoadMain in that
 * order and ends with CloseFolder, because the data path, preferences and clock are set through
 * static calls that both engines share.
 */
#include <gtest/gtest.h>

#include "app/Replays.h"
#include "content/GameContent.h"
#include "content/MainScene.h"
#include "flow/Bot.h"
#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/Screen.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/replay/ReplayPlayer.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/MainThreadQueue.h"
#include "platform/services/SavedGames.h"
#include "support/TempFolder.h"
#include "ui/AppInfo.h"
#include "world/MapType.h"

using namespace zorvik;
using namespace zorvik::test;

namespace {

// Data path and preferences must name the same folder, or a replay would start from other state
// than its scratch copy. The function has to return void for ASSERT_TRUE to compile in it.
void OpenFolder(const std::string& dir) {
    Application::SetPersistentDataPath(dir);
    PlayerPrefs::SetFolder(dir);
    Screen::SetSize(540, 960);
    ASSERT_TRUE(GameContent::Load(ZORVIK_CONTENT_DIR));
}

// Used by the recording and the replay alike, so that both start on Volcano. The scene must be
// registered before it is loaded by name, and the start map is set on the AppInfo found after the
// load.
void LoadMain(Engine& engine) {
    RegisterMainScene(engine.world());
    engine.world().LoadSceneImmediate("Main");
    if (AppInfo* app = AppInfo::Instance()) app->StartMap = MapType::Volcano;
}

// Runs while the scope's Engine is still alive. Waiting for the saved games to go idle keeps work
// on this folder from running on into the next scope.
void CloseFolder() {
    SavedGameClient::Instance().WaitForIdle();
    PlayerPrefs::ResetForTests();
}

// The destructor does the work, so the mode and the clock are put back even when an ASSERT leaves
// the test early. The test declares it first, so it is destroyed last, after the engines.
struct Restore {
    ~Restore() {
        MainThreadQueue::SetMode(DeliveryMode::Free);
        Clock::UseSystemClock();
    }
};

}  // namespace

// The bot plays 2,000 frames on Volcano in free delivery, with frame times that
// wander as a window's do; the replay, on a scratch copy of the starting folder,
// ends its runs with the same score, rows and death.
TEST(ReplayRun, ARecordedBotRunOnVolcanoReplaysToTheSameRuns) {
    Restore restore;
    TempFolder folder;
    const std::string data = folder.str() + "/player";
    // The recording lies beside the player folder, not in it, so it is no part of the snapshot or
    // of the last check on that folder.
    const std::string file = folder.str() + "/run.zvr";
    std::filesystem::create_directories(data);
    WriteText(std::filesystem::path(data) / "profile.txt", "local-1 Tester\n");
    ReplayHeader recorded;
    {
        MainThreadQueue::SetMode(DeliveryMode::Free);
        Engine engine{EngineConfig{21}};
        OpenFolder(data);
        ReplayHeader h;
        h.game = "test";
        h.seed = 21;
        h.map = "Volcano";
        // Taken before the scene loads and the first frame runs, so the header holds the folder as
        // the game found it.
        h.files = SnapshotDataFolder(data);
        // The start time is 1,798,000,000 seconds after the Unix epoch, turned into ticks. The
        // same value goes into the header and the clock, so the replay can start at the same
        // moment.
        h.clockTicks = DateTime::kUnixEpochTicks + 1'798'000'000LL * DateTime::kTicksPerSecond;
        Clock::Set(DateTime(h.clockTicks, DateTimeKind::Utc), ClockMode::Running);
        // The engine owns the module; the reference is good only until the end of this scope.
        LaunchRecording& recording = engine.AddModule(std::make_unique<LaunchRecording>(engine, h, std::vector{file}));
        std::FILE* sink = std::tmpfile();
        Bot& bot = engine.AddModuleFirst(std::make_unique<Bot>(20, sink));
        LoadMain(engine);
        // Free delivery lets the first start's cloud cover last as long as the disk takes,
        // so the first run may end past frame 2,000: play on until one has.
        for (int i = 0; i < 8000 && (i < 2000 || bot.results().empty()); ++i)
            engine.Frame(i % 3 == 0 ? 0.0181f : 1.0f / 60.0f);
        ASSERT_TRUE(recording.Save());
        // A copy, taken after the last frame so that it has the finished runs. The recorder itself
        // goes with the engine.
        recorded = recording.recorder().header();
        std::fclose(sink);
        CloseFolder();
    }
    // Without a recorded run the comparison at the end would loop over nothing and pass.
    ASSERT_GE(recorded.runs.size(), 1u) << "the bot ended a run";
    ASSERT_TRUE(recorded.files.contains("profile.txt"));

    PreparedReplay replay;
    std::string error;
    // The version asked for has to equal the "test" put into the header above.
    ASSERT_TRUE(replay.Load(file, "test", error)) << error;
    EXPECT_EQ(ReadText(replay.scratch() / "profile.txt"), "local-1 Tester\n");
    {
        // Seed and clock come from the loaded file, not from the constants above, so the test also
        // covers their way through the file.
        Engine engine{EngineConfig{replay.header().seed}};
        OpenFolder(replay.scratch().string());
        Clock::Set(DateTime(replay.header().clockTicks, DateTimeKind::Utc), ClockMode::Running);
        // Handed to no module, yet read after the replay, so it must exist before the first frame
        // to gather the runs.
        RunLog runs;
        // Takes the front place that the bot had while recording.
        ReplayPlayer& player = engine.AddModuleFirst(std::make_unique<ReplayPlayer>(replay.header(), replay.TakeFrames()));
        LoadMain(engine);
        while (!engine.quitRequested()) engine.Frame(1.0f / 30.0f);  // the recorded times win
        EXPECT_TRUE(player.finished());
        EXPECT_FALSE(player.diverged());
        std::FILE* out = std::tmpfile();
        EXPECT_TRUE(ReportReplay(recorded, runs, player.diverged(), out));
        std::fclose(out);
        // Equal lengths are asserted first because the loop indexes both lists with one counter.
        ASSERT_EQ(runs.runs().size(), recorded.runs.size());
        for (std::size_t i = 0; i < runs.runs().size(); ++i) {
            EXPECT_EQ(runs.runs()[i].score, recorded.runs[i].score);
            EXPECT_EQ(runs.runs()[i].rows, recorded.runs[i].rows);
            // The header keeps the death as a name, so the replayed value is turned into its name
            // before comparing.
            EXPECT_EQ(DeathTypeName(runs.runs()[i].death), recorded.runs[i].death);
        }
        CloseFolder();
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(data) / "replays"))
        << "the replay wrote nothing into the player's folder";
}

// The smallest recording, one frame, is written twice: whole, and with one bit changed. Each load
// is set up to fail for one reason only: the whole file is asked for as 0.0.2, the changed one
// under its own version 0.0.1.
TEST(ReplayRun, AReplayOfAnotherVersionOrWithAChangedByteIsRefused) {
    TempFolder folder;
    ReplayBodyWriter w;
    w.SetFrameTime(1.0f / 60.0f);
    w.EndFrame();
    ReplayHeader h;
    h.game = "0.0.1";
    h.frames = 1;
    std::string file = EncodeReplay(h, w.bytes());
    WriteText(folder.path() / "old.zvr", file);
    // Flips the lowest bit of the last byte; the length stays the same, so only the content can
    // give it away.
    file.back() = static_cast<char>(file.back() ^ 1);
    WriteText(folder.path() / "bad.zvr", file);
    std::string error;
    PreparedReplay old;
    EXPECT_FALSE(old.Load((folder.path() / "old.zvr").string(), "0.0.2", error));
    EXPECT_NE(error.find("version 0.0.1"), std::string::npos) << error;
    EXPECT_TRUE(old.scratch().empty()) << "no scratch folder for a refused replay";
    PreparedReplay bad;
    EXPECT_FALSE(bad.Load((folder.path() / "bad.zvr").string(), "0.0.1", error));
    EXPECT_NE(error.find("checksum"), std::string::npos) << error;
}

// A launch's starting files are the player's: the driver's shader binaries and the
// recordings themselves stay out.
TEST(ReplayRun, TheStartingFilesLeaveOutTheShaderCacheAndTheRecordings) {
    TempFolder folder;
    const std::filesystem::path data = folder.path();
    WriteText(data / "profile.txt", "local-1 Tester\n");
    std::filesystem::create_directories(data / "cache" / "programs");
    WriteText(data / "cache" / "programs" / "0123456789abcdef.bin", "driver bytes");
    std::filesystem::create_directories(data / "replays");
    WriteText(data / "replays" / "last.zvr", "an older recording");
    const std::map<std::string, std::string> files = SnapshotDataFolder(data);
    // Three files were written and one comes back. The count catches a file that should stay out,
    // whatever key it would appear under.
    EXPECT_EQ(files.size(), 1u);
    EXPECT_TRUE(files.contains("profile.txt"));
}
