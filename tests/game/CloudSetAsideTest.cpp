// A damaged cloud saved game is set aside and the player is told on screen, at the
// first start's load and at a save, and the notice is not lost under the messages
// that follow it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MainSceneFixture.h"
#include "platform/kit/ScoreReporter.h"
#include "platform/services/DamagedCloudRecords.h"
#include "platform/services/Reachability.h"
#include "ui/UIManager.h"
#include "ui/screens/CloudSaveDialogs.h"

namespace zorvik::test {
namespace {

namespace fs = std::filesystem;

class CloudSetAside : public MainScene {
protected:
    CloudSetAside() { holdFirstFrame = true; }
    void SetUp() override {
        Reachability::SetOffline(false);
        MainScene::SetUp();
    }
    UIManager& ui() { return *game().uiManager; }
    fs::path cloud() const { return dataDir / "cloud"; }
    void Damage() {
        fs::create_directories(cloud());
        std::ofstream(cloud() / "Zorvik.save", std::ios::binary) << "{\"saved_gamedatas\": [";
    }
    std::vector<std::string> SetAsideFiles() const {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(cloud(), ec))
            if (e.path().filename().string().rfind("Zorvik.save.corrupt-", 0) == 0) out.push_back(e.path().string());
        return out;
    }
    bool Showing(std::string_view text) { return ui().messageShown() == text; }
};

TEST_F(CloudSetAside, ARunEndingOverADamagedCloudSaveSaysSoOnTheGameOverScreen) {
    Damage();
    const auto told = DamagedCloudRecords::count();
    // The first start's load finds nothing it can use and changes nothing.
    StartRun();
    EXPECT_TRUE(ui().messageShown().empty()) << ui().messageShown();
    EXPECT_TRUE(SetAsideFiles().empty()) << "nothing is written over it yet";

    // The run's end saves to the cloud: the damaged record is kept aside first, and the player told.
    player().Die(DeathType::OutOfView);
    ASSERT_TRUE(RunUntil([&] { return Showing(CloudSaveDialogs::kSetAside); })) << ui().messageShown();
    EXPECT_EQ(game().gameState(), GameState::GameOver);
    EXPECT_EQ(DamagedCloudRecords::count(), told + 1);
    EXPECT_EQ(SetAsideFiles().size(), 1u) << "the damaged record is kept, not deleted";
    TapWidget("OkButton");
    EXPECT_TRUE(ui().messageShown().empty());
    EXPECT_TRUE(RunUntil([] { return GameObject::Find("MenuButtons") != nullptr; })) << "the game-over screen goes on";
}

TEST_F(CloudSetAside, ASaveOverADamagedCloudSaveSaysSoBeforeItsResult) {
    Frame();
    ASSERT_TRUE(RunUntil([] { return ScoreReporter::Instance()->IsGoogleLoginEventComplete(); }));
    ASSERT_TRUE(RunUntil([] { return SavedGameManager::Instance()->IsOpenSavedGame(); }));
    WaitUntilReady();
    // Another device left a record this game cannot read since it was opened.
    Damage();
    CoinManager::Instance()->AddCoins(7);
    ui().OnSavedGame();
    ASSERT_TRUE(RunUntil([&] { return Showing(CloudSaveDialogs::kSetAside); })) << ui().messageShown();
    Frames(30);
    EXPECT_TRUE(Showing(CloudSaveDialogs::kSetAside)) << "the save's result waits for the notice";
    EXPECT_EQ(SetAsideFiles().size(), 1u);

    TapWidget("OkButton");
    EXPECT_TRUE(Showing("Game was Updated Successfully.")) << ui().messageShown();
    TapWidget("OkButton");
    EXPECT_TRUE(ui().messageShown().empty());
    // The cloud now holds this device's progress, and what was there is kept beside it.
    std::ifstream saved(cloud() / "Zorvik.save", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    std::string why;
    ASSERT_TRUE(SavedGameClient::recordCheck());
    EXPECT_TRUE(SavedGameClient::recordCheck()(bytes, why)) << why;
}

}  // namespace
}  // namespace zorvik::test
