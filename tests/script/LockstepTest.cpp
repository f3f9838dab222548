/*
 * Checks that answers posted to the main thread run in a fixed order: by source in lockstep, and
 * by a given list when scripted. Workers post through MainThreadQueue, and Engine::Frame or
 * RunPending runs what they posted. The last test plays the whole game twice and compares the
 * printed text. The delivery mode is static state shared by the process, so each test holds a
 * DeliveryScope, declared first so that it is destroyed after the engine and workers.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "content/GameContent.h"
#include "content/MainScene.h"
#include "flow/Bot.h"
#include "platform/core/Application.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/runtime/BackgroundWorker.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/MainThreadQueue.h"
#include "platform/services/Reachability.h"
#include "platform/services/SavedGames.h"
#include "support/TempFolder.h"

using namespace zorvik;
using namespace zorvik::test;

namespace {

// Restores free delivery whatever a test does.
struct DeliveryScope {
    explicit DeliveryScope(DeliveryMode mode) { MainThreadQueue::SetMode(mode); }
    ~DeliveryScope() {
        MainThreadQueue::SetMode(DeliveryMode::Free);
        MainThreadQueue::SetDeliveryObserver({});
    }
};

}  // namespace

TEST(Lockstep, AnAnswerLandsTheFrameAfterItsRequestHoweverLongTheWorkTook) {
    DeliveryScope scope(DeliveryMode::Lockstep);
    Engine engine;
    BackgroundWorker slow, fast;
    std::vector<int> order;
    // The slow worker's answer arrives last in time but runs first: sources go in the order made.
    slow.Enqueue([&] {
        // The sleep makes source order and arrival order differ: run by arrival, the result would
        // be 2, 1.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        MainThreadQueue::Post([&] { order.push_back(1); });
    });
    fast.Enqueue([&] { MainThreadQueue::Post([&] { order.push_back(2); }); });
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(Lockstep, ScriptedDeliveryRunsTheNamedSourcesAndNoticesOneMissing) {
    DeliveryScope scope(DeliveryMode::Scripted);
    BackgroundWorker worker;
    std::vector<int> order;
    MainThreadQueue::Post([&] { order.push_back(0); });
    worker.Enqueue([&] { MainThreadQueue::Post([&] { order.push_back(1); }); });
    // The worker's post has to be queued before RunPending, or the empty order below would prove
    // nothing.
    worker.Drain();
    MainThreadQueue::RunPending();
    EXPECT_TRUE(order.empty()) << "nothing runs unless the replay says so";
    // Post order was 0 then 1, so getting 1, 0 shows that the script decides; source 0 is the
    // test's own thread.
    MainThreadQueue::ScriptNextDeliveries({worker.source(), 0});
    MainThreadQueue::RunPending();
    EXPECT_EQ(order, (std::vector<int>{1, 0}));
    EXPECT_FALSE(MainThreadQueue::TakeScriptMismatch());
    // Nothing was posted since the last delivery, so the named source has no answer to run.
    MainThreadQueue::ScriptNextDeliveries({worker.source()});
    MainThreadQueue::RunPending();
    EXPECT_TRUE(MainThreadQueue::TakeScriptMismatch());
}

// Online, the first start signs in and opens the cloud save behind a waiting cover;
// in lockstep that costs the same frames in every process, so fresh folders and
// one seed give one output.
TEST(Lockstep, FreshFoldersWithOneSeedGiveOneOutputOnline) {
    DeliveryScope scope(DeliveryMode::Lockstep);
    auto play = [](const std::string& dir) {
        Engine engine{EngineConfig{5}};
        Application::SetPersistentDataPath(dir);
        PlayerPrefs::SetFolder(dir);
        EXPECT_TRUE(GameContent::Load(ZORVIK_CONTENT_DIR));
        Reachability::SetOffline(false);
        RegisterMainScene(engine.world());
        engine.world().LoadSceneImmediate("Main");
        char buffer[4096] = {};
        // One byte is held back from the stream, so the zeroed buffer still ends in a null however
        // much is printed.
        std::FILE* out = fmemopen(buffer, sizeof buffer - 1, "w");
        Bot& bot = engine.AddModuleFirst(std::make_unique<Bot>(2, out, 20));
        // The cap is 36,000 frames, ten minutes of game time, so a bot that never finishes fails
        // the test instead of hanging it.
        for (int i = 0; i < 60 * 600 && !bot.finished(); ++i) engine.Frame(1.0f / 60.0f);
        bot.PrintSummary();
        // Closing flushes the stream into the buffer, so it must come before the buffer is copied.
        std::fclose(out);
        SavedGameClient::Instance().WaitForIdle();
        PlayerPrefs::ResetForTests();
        return std::string(buffer);
    };
    TempFolder a, b;
    std::string first = play(a.str() + "/one");
    // Without this check, two runs that both stalled the same way would compare equal and pass.
    EXPECT_NE(first.find("runs=2"), std::string::npos) << first;
    EXPECT_EQ(first, play(b.str() + "/two"));
}
