#pragma once
// Builds the real "Main" scene headless and drives it through input.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "content/GameContent.h"
#include "content/MainScene.h"
#include "flow/GameManager.h"
#include "platform/core/Application.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/core/Log.h"
#include <fstream>
#include "platform/runtime/Engine.h"
#include "player/PlayerController.h"
#include "ui/AppInfo.h"
#include "world/LevelManager.h"
#include "world/PlaneController.h"
#include "world/SpawnerController.h"
#include "platform/kit/CoinManager.h"
#include "platform/kit/PremiumFeatures.h"
#include "platform/kit/ScoreManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/services/GameServices.h"
#include "platform/services/SavedGames.h"
#include "progression/SavedGameManager.h"

namespace zorvik::test {

class MainScene : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps apart the same test run at once from two checkouts.
        dataDir = std::filesystem::temp_directory_path() /
                  ("zorvik-game-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                   std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        PrepareDataFolder();
        Application::SetPersistentDataPath(dataDir.string());
        PlayerPrefs::SetFolder(dataDir.string());
        // Each test is a launch of its own: the games counted by the one before (in the
        // same process when a binary runs all its tests) were not played in this one.
        GameManager::SetGameCount(0);
        Screen::SetSize(540, 960);
        ASSERT_TRUE(GameContent::Load(ZORVIK_CONTENT_DIR));
        RegisterMainScene(engine.world());
        engine.world().LoadSceneImmediate("Main");
        if (PremiumFeatures* premium = PremiumFeatures::Instance()) premium->enablePremiumFeatures = premiumFeatures;
        if (!holdFirstFrame) Frame();
    }
    void TearDown() override {
        SavedGameClient::Instance().WaitForIdle();  // no cloud write may outlive the folder
        GameServices::Current().WaitForIdle();     // nor a leaderboard write
        PlayerPrefs::ResetForTests();
        std::filesystem::remove_all(dataDir);
    }

    void Frame() { engine.Frame(1.0f / 60.0f); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    // Runs frames, letting the cloud worker finish before each, until `done` holds;
    // bounded, so a completion that never comes fails the test instead of hanging.
    template <class F>
    bool RunUntil(F done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            SavedGameClient::Instance().WaitForIdle();
            Frame();
            if (done()) return true;
        }
        return false;
    }
    // A tap in the middle of the field, clear of every in-run button.
    void Tap() { TapAt({270, 480}); }
    void TapAt(Vector2 p) {
        Input::PointerPressed(0, p);
        Input::PointerReleased(0, p);
    }
    // The screen centre of the active object called `name`; fails the test when it is not shown.
    Vector2 CentreOf(std::string_view name) {
        GameObject* go = GameObject::Find(name);
        EXPECT_NE(go, nullptr) << name << " is not shown";
        if (!go) return {-1, -1};
        return RectTransform::Of(*go)->worldRect().center();
    }
    // Taps where the widget is shown, as a finger would, and runs the frame that reads it.
    void TapWidget(std::string_view name) {
        TapAt(CentreOf(name));
        Frame();
    }
    // Whether an active object is called `name`, and the text it shows ("<hidden>" when none).
    static bool Shown(std::string_view name) { return GameObject::Find(name) != nullptr; }
    static std::string TextOf(std::string_view name) {
        GameObject* go = GameObject::Find(name);
        return go && go->GetComponent<Text>() ? go->GetComponent<Text>()->text() : std::string("<hidden>");
    }

    GameManager& game() { return *GameObject::FindWithTag("GameManager")->GetComponent<GameManager>(); }
    PlayerController& player() { return *game().playerController; }
    LevelManager& levels() { return *game().levelManager; }
    SpawnerController& row(std::size_t i) { return *game().SpawnerLists.at(i)->GetComponent<SpawnerController>(); }
    // The row's planes ordered along its direction of travel, the first leading.
    std::vector<PlaneController*> Planes(SpawnerController& r) {
        std::vector<PlaneController*> planes;
        r.gameObject().GetComponentsInChildren(planes);
        return planes;
    }

    // Prepared, then a free start, then the appear sequence until taps are accepted.
    // Prepared, and the first-install cloud load that follows the sign-in has
    // finished (its waiting cover takes taps while it runs); a flow that cannot
    // finish (offline) is given a few seconds.
    void WaitUntilReady() {
        while (!game().IsPrepareGame) Frame();
        for (int i = 0; i < 300; ++i) {
            SavedGameManager* store = SavedGameManager::Instance();
            bool busy = GameObject::Find("WaitSaveGameObj") != nullptr ||
                        (store && (store->gameOpenResultEndCallback.Count() > 0 ||
                                   store->gameLoadedResultEndCallback.Count() > 0 ||
                                   store->gameSavedResultEndCallback.Count() > 0));
            if (!busy) break;
            SavedGameClient::Instance().WaitForIdle();
            Frame();
        }
    }
    void StartRun() {
        WaitUntilReady();
        TapWidget("StartButton");
        ASSERT_EQ(game().gameState(), GameState::Playing);
        while (player().touchDisable || !player().isStartJumpReady) Frame();
    }

    // Fills the fresh data folder before the scene reads it (a fixture's files, say).
    virtual void PrepareDataFolder() {}

    // Set by a test's constructor to change the scene before its first frame runs.
    bool holdFirstFrame = false;
    // The game ships with premium features (store, rewarded ads, coupons, the share
    // panel at game over); a test of the plain flow leaves them out unless it sets this.
    bool premiumFeatures = false;
    Engine engine{EngineConfig{1}};
    std::filesystem::path dataDir;
};

}  // namespace zorvik::test
