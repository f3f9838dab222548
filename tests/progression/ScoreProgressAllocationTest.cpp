// Progress added on every landing (the score's achievements) allocates nothing once
// the stored texts have their room, whether or not a cloud mirror is kept.

#include <gtest/gtest.h>

#include "AchievementTestSupport.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/AllocationCounter.h"

namespace zorvik::test {
namespace {

class ScoreProgressAllocation : public AchievementFixture {};

TEST_F(ScoreProgressAllocation, ProgressBelowTheNextStepAllocatesNothingOnceWarm) {
    AchievementManager& m = MakeManager({Progressing("Score", 1000, 100), Progressing("ScoreTotal", 5000, 500)});
    m.AutoSave = false;
    // Warm: the state texts grow to their longest form once.
    for (int i = 0; i < 200; ++i)
        for (const char* key : {"Score", "ScoreTotal"}) m.AddAchievementProgress(key, 0.001f, true, true);

    const long long before = alloc::threadAllocations;
    for (int i = 0; i < 1000; ++i)
        for (const char* key : {"Score", "ScoreTotal"}) m.AddAchievementProgress(key, 0.001f, true, true);
    const long long allocated = alloc::threadAllocations - before;

    EXPECT_EQ(allocated, 0);
    // The progress was counted and stored, in the preferences and in the cloud mirror.
    EXPECT_NEAR(m.States[0].Progress, 1.2f, 0.01f);
    const std::string stored = PlayerPrefs::GetString(AchievementManager::StateKey(0));
    EXPECT_EQ(stored, m.States[0].ToJson());
    const SavedPlayerPrefsData* mirrored =
        SavedGameManager::Instance()->gameSave.Get(PlayerPrefsType::STRING, AchievementManager::StateKey(0));
    ASSERT_NE(mirrored, nullptr);
    EXPECT_EQ(mirrored->value02, stored);
}

}  // namespace
}  // namespace zorvik::test
