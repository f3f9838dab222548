#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "MainSceneFixture.h"
#include "flow/Bot.h"
#include "platform/services/GameServices.h"
#include "platform/services/Reachability.h"

using namespace zorvik;
using namespace zorvik::test;

namespace {

class BotTest : public MainScene {
protected:
    BotTest() { holdFirstFrame = true; }
};

}  // namespace

TEST_F(BotTest, ReachesThirtyRowsInTheMedianRunOnGlassAndEveryRunEndsWithACause) {
    std::FILE* sink = std::tmpfile();
    // Runs that pass 60 rows are let go there: enough to know the median.
    Bot& bot = engine.AddModuleFirst(std::make_unique<Bot>(50, sink, 60));
    long long frames = 0;
    while (!bot.finished() && frames < 50LL * 60 * 120) {
        // Fifty runs cost more than the starting coins: the wallet is kept topped up.
        if (CoinManager* wallet = CoinManager::Instance(); wallet && wallet->Coins() < 20) wallet->AddCoins(100);
        Frame();
        ++frames;
    }
    std::fclose(sink);
    ASSERT_TRUE(bot.finished());
    std::vector<int> rows;
    for (const BotRun& r : bot.results()) {
        rows.push_back(r.rows);
        EXPECT_TRUE(r.death == DeathType::Damage || r.death == DeathType::Fall || r.death == DeathType::OutOfView);
        EXPECT_GT(r.frames, 0u);
    }
    std::sort(rows.begin(), rows.end());
    EXPECT_GE(rows[rows.size() / 2], 30) << "median rows";
}

TEST(BotOutput, TheSameSeedGivesTheSameLines) {
    auto play = [](std::uint64_t seed) {
        Engine engine{EngineConfig{seed}};
        // The process id keeps apart the same test run at once from two checkouts.
        auto dir = std::filesystem::temp_directory_path() / ("zorvik-bot-seed-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Application::SetPersistentDataPath(dir.string());
        PlayerPrefs::SetFolder(dir.string());
        EXPECT_TRUE(GameContent::Load(ZORVIK_CONTENT_DIR));
        // Offline the sign-in's cloud open fails at once, so no worker thread's timing enters the run.
        Reachability::SetOffline(true);
        RegisterMainScene(engine.world());
        engine.world().LoadSceneImmediate("Main");
        char buffer[4096] = {};
        std::FILE* out = fmemopen(buffer, sizeof buffer - 1, "w");
        Bot& bot = engine.AddModuleFirst(std::make_unique<Bot>(3, out, 25));
        for (int i = 0; i < 60 * 600 && !bot.finished(); ++i) engine.Frame(1.0f / 60.0f);
        bot.PrintSummary();
        std::fclose(out);
        Reachability::SetOffline(false);
        GameServices::Current().WaitForIdle();
        PlayerPrefs::ResetForTests();
        std::filesystem::remove_all(dir);
        return std::string(buffer);
    };
    std::string a = play(11);
    EXPECT_NE(a.find("rows="), std::string::npos);
    EXPECT_EQ(a, play(11));
}
