// A store of the player's progress that cannot be written (a full disk) is told on
// screen, whether the frame wrote it or the background writer did; play goes on.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "MainSceneFixture.h"
#include "platform/prefs/SaveFailures.h"
#include "platform/ui/Text.h"
#include "progression/AchievementManager.h"
#include "support/TempFolder.h"
#include "ui/screens/SaveFailedNotice.h"

namespace zorvik::test {
namespace {

class SaveFailedNoticeTest : public MainScene {
protected:
    SaveFailedNotice& notice() {
        GameObject* holder = GameObject::Find("SaveFailedNotice");
        EXPECT_NE(holder, nullptr);
        return *holder->GetComponent<SaveFailedNotice>();
    }
    // A non-empty folder where the temporary file goes: every write of the file fails.
    void FillTheDisk() {
        const std::filesystem::path temp = PlayerPrefs::FilePath() + ".tmp";
        std::filesystem::create_directories(temp);
        WriteText(temp / "in-the-way", "x");
    }
    void FreeTheDisk() { std::filesystem::remove_all(PlayerPrefs::FilePath() + ".tmp"); }
};

TEST_F(SaveFailedNoticeTest, AFailedSaveShowsTheNoticeForAFewSeconds) {
    WaitUntilReady();
    ASSERT_FALSE(notice().shown());
    FillTheDisk();
    CoinManager::Instance()->AddCoins(5);
    SavedGameManager::Instance()->Save(false);
    Frame();
    ASSERT_TRUE(notice().shown());
    EXPECT_EQ(notice().detail->text(), SaveFailedNotice::kDetail);
    EXPECT_EQ(notice().lastFailure(), "stored preferences");
    EXPECT_NE(GameObject::Find("SaveFailedStrip"), nullptr);

    Seconds(notice().ShowTime + 0.5f);
    EXPECT_FALSE(notice().shown());
    FreeTheDisk();
}

TEST_F(SaveFailedNoticeTest, ACompletionWhoseBackgroundWriteFailsIsToldTheFrameAfter) {
    WaitUntilReady();
    AchievementManager& achievements = *AchievementManager::Instance();
    int index = -1;
    for (std::size_t i = 0; i < achievements.AchievementList.size(); ++i)
        if (!achievements.AchievementList[i].CharacterReward.empty() && !achievements.States[i].Achieved) {
            index = static_cast<int>(i);
            break;
        }
    ASSERT_NE(index, -1) << "no achievement gives a character";
    FillTheDisk();
    const std::uint64_t before = SaveFailures::count();
    achievements.Unlock(index, true, true);
    // The frame did not wait for the disk; the failure is told once the writer is done.
    PlayerPrefs::WaitForWrites();
    EXPECT_EQ(SaveFailures::count(), before + 1);
    Frame();
    EXPECT_TRUE(notice().shown());

    // Room again: the next save writes the character that was not saved.
    FreeTheDisk();
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Load();
    std::string key = achievements.AchievementList[index].CharacterReward;
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(PlayerPrefs::GetInt(key, 0), 1);
}

}  // namespace
}  // namespace zorvik::test
