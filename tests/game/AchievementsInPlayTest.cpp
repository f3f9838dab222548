#include <gtest/gtest.h>

#include <cstdio>

#include "MainSceneFixture.h"
#include "flow/Bot.h"
#include "progression/AchievementKeys.h"
#include "progression/AchievementManager.h"

using namespace zorvik;
using namespace zorvik::test;

namespace {

class AchievementsInPlay : public MainScene {
protected:
    AchievementsInPlay() { holdFirstFrame = true; }

    float Progress(std::string_view key) {
        AchievementManager* m = AchievementManager::Instance();
        int i = m ? m->FindAchievementIndex(key) : -1;
        EXPECT_NE(i, -1) << key;
        return i == -1 ? -1 : m->States[i].Progress;
    }
};

}  // namespace

TEST_F(AchievementsInPlay, ThreeBotGamesAdvanceTheGamePlayAndDeathAchievementsByThree) {
    std::FILE* sink = std::tmpfile();
    Bot& bot = engine.AddModuleFirst(std::make_unique<Bot>(3, sink, 20));
    for (int i = 0; i < 60 * 600 && !bot.finished(); ++i) Frame();
    ASSERT_TRUE(bot.finished());
    Seconds(2);  // the last game-over screen comes 1.5 s after the game over
    std::fclose(sink);
    for (std::string_view key : AchievementKeys::GamePlay) EXPECT_FLOAT_EQ(Progress(key), 3) << key;
    for (std::string_view key : AchievementKeys::Death) EXPECT_FLOAT_EQ(Progress(key), 3) << key;
    // Every landing's points count too, and the game-over screen flushed them.
    int points = 0;
    for (const BotRun& r : bot.results()) points += r.score;
    EXPECT_FLOAT_EQ(Progress("Score3000"), static_cast<float>(points));
    const std::string key = AchievementManager::StateKey(AchievementManager::Instance()->FindAchievementIndex("Death3000"));
    PlayerPrefs::Load();  // what is on disk
    auto stored = AchievementState::FromJson(PlayerPrefs::GetString(key));
    ASSERT_TRUE(stored);
    EXPECT_FLOAT_EQ(stored->Progress, 3) << "the game-over screen saves after the seven";
}
