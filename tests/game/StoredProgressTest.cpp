// When the stored progress is replaced as a whole, by the first start's cloud load
// or by deleting the saved game, the whole game follows: the wallet, the best score,
// the chosen character on the field, the opened maps on their cards, the items, the
// achievements and the sound switches, on screen and on disk. The fixture
// `progressed-player` is a data folder of a player who has played a while (480 coins,
// best 135, Wet Glass opened, Dice bought and chosen, three shields and two magnets,
// sound muted), whose cloud saved game holds the same progress.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "MainSceneFixture.h"
#include "platform/kit/ScoreReporter.h"
#include "platform/kit/SoundManager.h"
#include "platform/services/Reachability.h"
#include "progression/AchievementManager.h"
#include "progression/CharacterManager.h"
#include "world/ItemManager.h"

namespace zorvik::test {
namespace {

namespace fs = std::filesystem;

enum class Start { Progressed, FreshWithCloudSave };

class ProgressReplaced : public MainScene {
protected:
    void PrepareDataFolder() override {
        const fs::path fixture = fs::path(ZORVIK_GAME_FIXTURES) / "progressed-player";
        if (start == Start::Progressed) fs::copy(fixture / "prefs.json", dataDir / "prefs.json");
        fs::create_directories(dataDir / "cloud");
        fs::copy(fixture / "cloud" / "Zorvik.save", dataDir / "cloud" / "Zorvik.save");
        Reachability::SetOffline(!online);
    }
    void TearDown() override {
        MainScene::TearDown();
        Reachability::SetOffline(false);
    }
    // Whether the player's model has a part called `part`.
    bool OnTheField(std::string_view part) { return HasPart(player().transform(), part); }
    static bool HasPart(const Transform& t, std::string_view part) {
        for (const Transform* child : t.children())
            if (child->gameObject().name() == part || HasPart(*child, part)) return true;
        return false;
    }
    bool MapCardLocked(std::string_view card) {
        const GameObject* c = GameObject::Find(card);
        const Transform* lock = c ? c->transform().Find("Lock") : nullptr;
        return lock && lock->gameObject().activeSelf();
    }
    std::string PrefsOnDisk() {
        std::ifstream in(dataDir / "prefs.json");
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // What a player who has played a while sees on the start screen.
    void ExpectProgress() {
        EXPECT_EQ(CoinManager::Instance()->Coins(), 480);
        EXPECT_EQ(TextOf("CoinText"), "480");
        EXPECT_EQ(ScoreManager::Instance()->HighScore(), 135);
        EXPECT_EQ(TextOf("BestScore"), "135");
        EXPECT_TRUE(OnTheField("PipTop")) << "Dice, the chosen character, stands on the start platform";
        EXPECT_FALSE(MapCardLocked("MapCard_GlassWet"));
        EXPECT_EQ(ItemManager::Instance()->ShieldCount(), 3);
        EXPECT_EQ(ItemManager::Instance()->MagnetCount(), 2);
        EXPECT_TRUE(AchievementManager::Instance()->States.at(0).Achieved);
        EXPECT_TRUE(SoundManager::Instance()->IsMuted());
    }
    // What a new player sees, and what the next launch reads.
    void ExpectNewPlayer() {
        const CoinManager& wallet = *CoinManager::Instance();
        EXPECT_EQ(wallet.Coins(), wallet.initialCoins);
        EXPECT_EQ(TextOf("CoinText"), std::to_string(wallet.initialCoins));
        EXPECT_EQ(ScoreManager::Instance()->HighScore(), 0);
        EXPECT_EQ(TextOf("BestScore"), "0");
        EXPECT_FALSE(OnTheField("PipTop")) << "Dice is no longer bought, yet still stands on the field";
        EXPECT_TRUE(OnTheField("PlayerMesh"));
        EXPECT_TRUE(MapCardLocked("MapCard_GlassWet"));
        EXPECT_EQ(ItemManager::Instance()->ShieldCount(), 0);
        EXPECT_EQ(ItemManager::Instance()->MagnetCount(), 0);
        EXPECT_FALSE(AchievementManager::Instance()->States.at(0).Achieved);
        EXPECT_FALSE(SoundManager::Instance()->IsMuted()) << "the sound switches are a new player's too";
        const std::string disk = PrefsOnDisk();
        EXPECT_EQ(disk.find("\"DICE\""), std::string::npos) << disk;
        EXPECT_EQ(disk.find("480"), std::string::npos) << "the wipe is on disk, not only in memory";
    }

    Start start = Start::Progressed;
    bool online = true;
};

class FreshStart : public ProgressReplaced {
protected:
    FreshStart() { start = Start::FreshWithCloudSave; }
};

class DeletedOffline : public ProgressReplaced {
protected:
    DeletedOffline() { online = false; }
};

}  // namespace

TEST_F(FreshStart, TheFirstSignInLoadsTheCloudSaveAndTheWholeGameShowsIt) {
    ASSERT_TRUE(RunUntil([] { return ScoreReporter::Instance()->IsSignedIn(); }));
    WaitUntilReady();
    Frames(2);
    ExpectProgress();
    EXPECT_NE(PrefsOnDisk().find("\"DICE\""), std::string::npos) << "the loaded progress is on disk";
}

TEST_F(ProgressReplaced, DeletingTheSavedGameLeavesANewPlayersGameOnScreenAndOnDisk) {
    ASSERT_TRUE(RunUntil([] { return SavedGameManager::Instance()->IsOpenSavedGame(); }));
    WaitUntilReady();
    Frames(2);
    ExpectProgress();
    SavedGameManager::Instance()->DeleteSavedGame();
    SavedGameClient::Instance().WaitForIdle();
    Frames(2);
    ExpectNewPlayer();
    EXPECT_FALSE(fs::exists(dataDir / "cloud" / "Zorvik.save"));
}

// Offline no saved game is held: the cloud copy stays, and the wipe of this device still shows.
TEST_F(DeletedOffline, DeletingTheSavedGameOfflineStillLeavesANewPlayersGame) {
    WaitUntilReady();
    Frames(2);
    ExpectProgress();
    ASSERT_FALSE(SavedGameManager::Instance()->IsOpenSavedGame());
    SavedGameManager::Instance()->DeleteSavedGame();
    Frames(2);
    ExpectNewPlayer();
    EXPECT_TRUE(fs::exists(dataDir / "cloud" / "Zorvik.save"));
}

}  // namespace zorvik::test
