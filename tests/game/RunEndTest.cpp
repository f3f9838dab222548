// How a run ends and goes on in the real scene: what is on disk the moment it ends
// or the app is sent away, the developer's free runs, the first start's sign-in
// wait, and where a continued run puts the character.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "MainSceneFixture.h"
#include "flow/CameraController.h"
#include "platform/kit/ScoreReporter.h"
#include "platform/render/Camera.h"
#include "platform/services/Reachability.h"
#include "ui/Pause.h"
#include "ui/UIManager.h"

using namespace zorvik;
using namespace zorvik::test;

namespace {

class RunEnd : public MainScene {
protected:
    void TearDown() override {
        if (AppInfo* app = AppInfo::Instance()) app->GameMaster = false;
        MainScene::TearDown();
    }
    // The integer stored under `key` in the prefs file on disk, as a new process would read it.
    std::optional<int> OnDisk(std::string_view key) {
        std::ifstream in(dataDir / PlayerPrefs::kFileName, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::vector<PlayerPrefs::Entry> entries;
        std::string error;
        if (!PlayerPrefs::Decode(text.str(), entries, error)) return std::nullopt;
        for (const PlayerPrefs::Entry& e : entries)
            if (e.key == key && e.type == PlayerPrefs::Entry::Type::Int) return e.intValue;
        return std::nullopt;
    }
    // Moves the player onto nothing, far to the side, so the next landing finds no plane.
    void StandOverNothing() {
        player().transform().SetParent(nullptr, true);
        player().transform().SetPosition({200, 0, player().transform().position().z});
    }
    void RunUntilGameOver() {
        for (int i = 0; i < 600 && game().gameState() != GameState::GameOver; ++i) Frame();
        ASSERT_EQ(game().gameState(), GameState::GameOver);
    }
};

}  // namespace

// The frame does not wait for the disk: the write starts on it, and lands without
// another frame.
TEST_F(RunEnd, TheFinishedRunGoesToDiskOnTheFrameItEnds) {
    StartRun();
    ScoreManager::Instance()->AddScore(37);
    ASSERT_NE(OnDisk(ScoreManager::kHighScoreKey), std::optional<int>(37)) << "kept in memory while playing";
    StandOverNothing();
    Tap();
    RunUntilGameOver();
    ASSERT_TRUE(PlayerPrefs::WaitForWrites());
    EXPECT_EQ(OnDisk(ScoreManager::kHighScoreKey), std::optional<int>(37)) << "not 1.5 s later on the screen";
    EXPECT_EQ(OnDisk("VELTA_COINS"), std::optional<int>(CoinManager::Instance()->Coins()));
}

TEST_F(RunEnd, SendingTheAppAwaySavesFirstAndPausesARun) {
    WaitUntilReady();
    SavedGameManager::Instance()->SavePlayerPrefsInt("ITEM_SHIELD_CNT", 7, false);
    engine.SetPaused(true);
    EXPECT_EQ(OnDisk("ITEM_SHIELD_CNT"), std::optional<int>(7));
    engine.SetPaused(false);

    StartRun();
    ScoreManager::Instance()->AddScore(41);
    engine.SetPaused(true);
    EXPECT_EQ(OnDisk(ScoreManager::kHighScoreKey), std::optional<int>(41));
    Frame();
    ASSERT_TRUE(game().uiManager->pause);
    EXPECT_TRUE(game().uiManager->pause->gameObject().activeInHierarchy()) << "the run waits under the pause panel";
    engine.SetPaused(false);
}

TEST_F(RunEnd, UnderTheDeveloperSwitchRunsAndContinuesCostNothing) {
    AppInfo::Instance()->GameMaster = true;
    CoinManager& wallet = *CoinManager::Instance();
    wallet.RemoveCoins(wallet.Coins() - 25);
    ASSERT_EQ(wallet.Coins(), 25);
    StartRun();
    EXPECT_EQ(wallet.Coins(), 25);
    player().Die(DeathType::OutOfView);
    Frame();
    int afterRun = wallet.Coins();  // achievements of the game over may have paid
    game().StartGame(true, false);
    EXPECT_EQ(wallet.Coins(), afterRun);
    EXPECT_EQ(game().gameState(), GameState::Playing);
}

namespace {
// A first start, online, with a sign-in that never completes.
class SignInNeverAnswers : public RunEnd {
protected:
    SignInNeverAnswers() { holdFirstFrame = true; }
    void SetUp() override {
        Reachability::SetOffline(false);
        RunEnd::SetUp();
        ASSERT_NE(ScoreReporter::Instance(), nullptr);
        ScoreReporter::Instance()->signInDelay = 1e9f;
    }
};
}  // namespace

TEST_F(SignInNeverAnswers, TheFirstStartGoesOnSignedOutAfterTenSeconds) {
    ASSERT_FALSE(SavedGameManager::Instance()->HasPlayerPrefs(AppInfo::NEED_UPDATE_LOAD_SAVED_GAME_KEY));
    int frames = 0;
    for (; frames < 60 * 20 && !game().IsPrepareGame; ++frames) Frame();
    ASSERT_TRUE(game().IsPrepareGame) << "still waiting after 20 s";
    EXPECT_GE(frames, 60 * 10) << "gave up before the sign-in had its ten seconds";
    EXPECT_FALSE(ScoreReporter::Instance()->IsGoogleLoginEventComplete());
    TapWidget("StartButton");
    EXPECT_EQ(game().gameState(), GameState::Playing);
}

namespace {
// The screen point of the character and whether it lies in the field: on the screen
// and clear of every in-run button.
struct Placement {
    Vector3 screen;
    bool inField = false;
    std::string why;
};
Placement PlacementOf(const PlayerController& player) {
    Placement p;
    Camera* cam = Camera::main();
    if (!cam) return p;
    p.screen = cam->WorldToScreenPoint(player.transform().position());
    if (p.screen.x < 0 || p.screen.x > static_cast<float>(Screen::width()) || p.screen.y < 0 ||
        p.screen.y > static_cast<float>(Screen::height())) {
        p.why = "off the screen";
        return p;
    }
    for (const char* button : {"JumpUpButton", "MagnetButton", "ShieldButton"})
        if (GameObject* go = GameObject::Find(button))
            if (RectTransform::Of(*go)->worldRect().Contains({p.screen.x, p.screen.y})) {
                p.why = std::string("under ") + button;
                return p;
            }
    p.inField = true;
    return p;
}
}  // namespace

TEST_F(RunEnd, EachContinueStandsTheCharacterInViewAtItsSizeAndTheCameraCatchesUpAtOnce) {
    CoinManager::Instance()->AddCoins(1000);
    StartRun();
    const Vector3 startScreen = PlacementOf(player()).screen;
    CameraController& camera = *GameObject::FindWithTag("MainCamera")->GetComponent<CameraController>();
    for (int run = 1; run <= 3; ++run) {
        // Far ahead of where the last continue began, carried by a few rows.
        for (int move = 0; move < 6; ++move) {
            Transform& p = player().transform();
            p.SetParent(nullptr, true);
            p.SetPosition(p.position() + Vector3{0, 0, game().jumpDistance});
            ++player().count;
            game().UpdateSpawner(false);
            Seconds(0.3f);
        }
        // Each way a run ends: carried out of view, hit, dropped below the field.
        if (run == 1) {
            StandOverNothing();
            Tap();
        } else if (run == 2) {
            ASSERT_TRUE(player().ReciveDamage({0, 0, -10}));
        } else {
            player().transform().SetParent(nullptr, true);
            player().transform().SetPosition(player().transform().position() + Vector3{0, -4, 0});
        }
        RunUntilGameOver();
        Seconds(4);

        game().StartGame(true, true);
        Frame();
        Transform& cam = camera.transform();
        EXPECT_NEAR(cam.position().z - player().transform().position().z, camera.originalDeltaZ, 0.01f)
            << "continue " << run << ": the camera stands where a run starts";
        // From the drop to the first tap the character is visible, at its size, in the field.
        for (int i = 0; i < 90 && player().touchDisable; ++i) {
            Frame();
            Vector3 scale = player().transform().lossyScale();
            ASSERT_NEAR(scale.x, player().startScale.x, 1e-3) << "continue " << run << " frame " << i;
            ASSERT_TRUE(player().childPlayer && player().childPlayer->activeInHierarchy());
        }
        ASSERT_FALSE(player().touchDisable);
        while (!player().isStartJumpReady) Frame();
        // Where a new run stands it: on the screen, in the same spot.
        Placement where = PlacementOf(player());
        EXPECT_TRUE(where.why != "off the screen") << "continue " << run;
        EXPECT_NEAR(where.screen.x, startScreen.x, 2.0f) << "continue " << run;
        EXPECT_NEAR(where.screen.y, startScreen.y, 2.0f) << "continue " << run;
        EXPECT_NEAR(player().transform().position().y, 0, 0.2f) << "continue " << run << ": stands on the platform";
    }
}
