/*
 * Drives the running main scene through its pause panel, quit dialog, paid continue, cloud load
 * and other dialogs, and compares what is on screen with the state behind it. A test sends keys,
 * touches or gamepad buttons, or calls a UI method directly, then advances frames and reads
 * widgets by name along with the time scale, the audio pause flag and the run's own counters. The
 * time scale, audio pause and native alert are global, so the fixture resets them after each test.
 * Event handlers here write to file-level variables, which a test resets before the event it
 * watches and unhooks before its checks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "MainSceneFixture.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"
#include "platform/kit/ScoreReporter.h"
#include "platform/services/SavedGames.h"
#include "platform/ui/NativeAlert.h"
#include "platform/ui/Text.h"
#include "progression/SavedGameData.h"
#include "progression/SavedGameManager.h"
#include "support/TempFolder.h"
#include "ui/Pause.h"
#include "ui/UIManager.h"
#include "ui/screens/GameOverScreen.h"
#include "ui/WaitContinueText.h"
#include "world/ItemManager.h"
#include "ui/screens/MessageBox.h"

using namespace zorvik;
using namespace zorvik::test;

namespace {

// These outlive a test, so the test using one sets it first: completions to 0, toldShields to -1,
// which cannot be mistaken for the expected stock of 4.
int completions = 0;
void CountCompletion() { ++completions; }
int toldShields = -1;
// Keeps the last shield count reported. Other types are ignored, so a magnet update arriving after
// the shield one cannot overwrite it.
void RecordStock(ItemType type, int count) {
    if (type == ItemType::Shield) toldShields = count;
}

class Panels : public MainScene {
protected:
    void TearDown() override {
        // A failed check must not leave the next test frozen or silent.
        Time::SetTimeScale(1);
        AudioListener::SetPause(false);
        // No alert is open after most tests, hence the null check; one left over is answered
        // before the base class tears the scene down.
        if (NativeAlert* alert = NativeAlert::current()) alert->Choose(1);
        MainScene::TearDown();
    }
    UIManager& ui() { return *game().uiManager; }
    // Press and release each get a frame of their own, so two calls in a row count as two separate
    // presses.
    void Back() {
        Input::KeyPressed(KeyCode::Escape);
        Frame();
        Input::KeyReleased(KeyCode::Escape);
        Frame();
    }
    // A finger's tap: down in one frame, up in the next.
    void FingerTap(std::string_view name) {
        // The centre is read once, before the press, so the release lands on the same point even
        // if the widget has moved or gone by then.
        Vector2 p = CentreOf(name);
        Input::PointerPressed(0, p);
        Frame();
        Input::PointerReleased(0, p);
        Frame();
    }
    // A probe for whether the world moves. Row 0 must hold at least one plane, since front() on an
    // empty list is undefined.
    float LeadPlaneX() { return Planes(row(0)).front()->transform().position().x; }
};

}  // namespace

TEST_F(Panels, TheBackKeyDuringARunPausesTimeAndSoundUntilResume) {
    StartRun();
    Back();
    ASSERT_TRUE(Shown("PausePanel"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_EQ(game().gameState(), GameState::Playing) << "pausing leaves the state alone";

    // Both values are taken with the pause already in force, so any later difference arose while
    // paused. The float is compared exactly because a halted plane must not drift at all.
    float x = LeadPlaneX();
    int rows = player().count;
    TapAt({270, 880});  // a tap on the panel's backdrop is not a jump
    Seconds(1);
    EXPECT_EQ(LeadPlaneX(), x) << "the planes stand still";
    EXPECT_EQ(player().count, rows);

    FingerTap("ResumeButton");
    EXPECT_FALSE(Shown("PausePanel"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(AudioListener::pause());
    Seconds(0.5f);
    EXPECT_NE(LeadPlaneX(), x) << "the planes move again";
    EXPECT_EQ(player().count, rows) << "the Resume tap was the button's";

    // The back key toggles: a second press resumes as the button does.
    Back();
    EXPECT_TRUE(Shown("PausePanel"));
    Back();
    EXPECT_FALSE(Shown("PausePanel"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(Panels, ThePauseButtonPausesARunWithoutAJumpAndLeavesWithTheRun) {
    WaitUntilReady();
    EXPECT_FALSE(Shown("PauseButton")) << "nothing to pause on the start screen";
    // The loop after this tap waits until touches are accepted and the first jump is ready.
    // Without it, a pause tap that leaked through as a jump could be dropped, and the row check
    // would pass for the wrong reason.
    TapWidget("StartButton");
    while (player().touchDisable || !player().isStartJumpReady) Frame();
    ASSERT_TRUE(Shown("PauseButton"));
    int rows = player().count;
    FingerTap("PauseButton");
    ASSERT_TRUE(Shown("PausePanel"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(player().count, rows) << "the tap was the button's, not a jump";
    FingerTap("ResumeButton");
    EXPECT_FALSE(Shown("PausePanel"));
    // A leaked jump might not show while time is stopped, so the count is checked again after 60
    // frames of running time.
    Frames(60);
    EXPECT_EQ(player().count, rows);

    // A run that has ended shows no pause button, and the game-over screen none either.
    player().Die(DeathType::Fall);
    Frame();
    EXPECT_FALSE(Shown("PauseButton"));
    ASSERT_TRUE(RunUntil([] { return Shown("RetryButton"); }));
    EXPECT_FALSE(Shown("PauseButton"));
    // Calling the method directly goes round the hidden button, so the refusal has to come from
    // the panel's own logic.
    ui().ShowPausePanel();
    Frame();
    EXPECT_FALSE(Shown("PausePanel")) << "a game over has nothing to pause";
}

TEST_F(Panels, HomeOnThePausePanelReloadsTheSceneRunning) {
    StartRun();
    Back();
    // The Ref turns false once its object is destroyed, which a plain pointer could not show. The
    // panel is never resumed here, so the reload itself has to restore time and sound.
    Ref<GameManager> before(&game());
    TapWidget("HomeButton");
    Frames(2);
    EXPECT_FALSE(before) << "the scene was reloaded with a fresh game manager";
    EXPECT_EQ(game().gameState(), GameState::Prepare);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_FALSE(Shown("PausePanel"));
}

TEST_F(Panels, TheBackKeyOffARunAsksBeforeQuitting) {
    WaitUntilReady();
    Back();
    NativeAlert* alert = NativeAlert::current();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(GameObject::Find("NativeAlert/Panel/Title")->GetComponent<Text>()->text(), "Exit Game");
    EXPECT_EQ(GameObject::Find("NativeAlert/Panel/Message")->GetComponent<Text>()->text(),
              "Are you sure you want to exit?");
    EXPECT_EQ(GameObject::Find("NativeAlert/Panel/YesButton/Text")->GetComponent<Text>()->text(), "Yes");
    EXPECT_FALSE(Shown("PausePanel"));
    TapWidget("NoButton");
    Frame();
    EXPECT_EQ(NativeAlert::current(), nullptr);
    EXPECT_FALSE(engine.quitRequested());

    // A second press while asking answers No; a press after that asks again.
    Back();
    ASSERT_NE(NativeAlert::current(), nullptr);
    Back();
    EXPECT_EQ(NativeAlert::current(), nullptr);
    // Still false after both ways of answering No, by button and by back key, so the request seen
    // at the end belongs to the last dialog.
    EXPECT_FALSE(engine.quitRequested());
    Back();
    TapWidget("YesButton");
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(Panels, TheAppGoingToTheBackgroundPausesOnlyARun) {
    WaitUntilReady();
    engine.SetPaused(true);
    engine.SetPaused(false);
    Frame();
    EXPECT_FALSE(Shown("PausePanel")) << "nothing to pause on the start screen";
    TapWidget("StartButton");
    // Sent without waiting for the first jump to be ready: a run can be paused from its opening
    // moments.
    engine.SetPaused(true);
    Frame();
    EXPECT_TRUE(Shown("PausePanel"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    engine.SetPaused(false);
    Frames(3);
    EXPECT_TRUE(Shown("PausePanel")) << "coming back leaves the panel up";
    TapWidget("ResumeButton");
    EXPECT_FALSE(Shown("PausePanel"));
}

TEST_F(Panels, AnAdPaidContinueCountsThreeTwoOneThenResumesTheRunForFree) {
    StartRun();
    game().GameOver();
    Seconds(1.6f);
    // Read after the game over, so the later comparisons measure the continue alone: no coins
    // spent, one continue used.
    int coins = CoinManager::Instance()->Coins();
    int continues = game().continueGameCnt;
    completions = 0;
    WaitContinueText::OnComplete.Add(&CountCompletion);

    ui().OnCompleteRewardedAdToEarnCoinsForContinue();
    EXPECT_TRUE(Shown("BlockingUI"));
    EXPECT_FALSE(Shown("Score"));
    std::vector<std::string> digits;
    // Samples the text each frame and stores it only when it changes, so many frames of "3"
    // followed by "2" give two entries. The limit of 600 frames makes a countdown that never
    // completes fail the checks below instead of hanging.
    for (int i = 0; i < 600 && completions == 0; ++i) {
        if (GameObject* line = GameObject::Find("ContinueCountdown")) {
            std::string d = line->GetComponent<Text>()->text();
            if (digits.empty() || digits.back() != d) digits.push_back(d);
        }
        Frame();
    }
    WaitContinueText::OnComplete.Remove(&CountCompletion);
    EXPECT_EQ(digits, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(game().gameState(), GameState::Playing);
    EXPECT_EQ(CoinManager::Instance()->Coins(), coins) << "the ad paid for it";
    EXPECT_EQ(game().continueGameCnt, continues - 1);
    EXPECT_TRUE(ui().adsPlaying());
    EXPECT_FALSE(Shown("BlockingUI"));
    EXPECT_FALSE(Shown("ContinueCountdown"));
    EXPECT_TRUE(Shown("Score"));
    EXPECT_EQ(ui().gameOverScreen->continueText->step, -1) << "hidden, the countdown is idle again";
}

TEST_F(Panels, ACloudLoadRestoresTheItemStock) {
    // Login and the opening of the saved game finish over several frames; saving before both are
    // done would not test the round trip.
    ASSERT_TRUE(RunUntil([] { return ScoreReporter::Instance()->IsGoogleLoginEventComplete(); }));
    ASSERT_TRUE(RunUntil([] { return SavedGameManager::Instance()->IsOpenSavedGame(); }));
    ItemManager& items = *ItemManager::Instance();
    // AddItem takes a difference, so this reaches exactly 4 from any starting stock: with 1 shield
    // held it adds 3.
    items.AddItem(ItemType::Shield, 4 - items.ShieldCount());
    items.AddItem(ItemType::Magnet, 2 - items.MagnetCount());
    ui().OnSavedGame();
    // The load further down waits for this same text, so the box is closed first; otherwise that
    // wait could be met by the save's message.
    ASSERT_TRUE(RunUntil([&] { return ui().messageShown() == "Game was Updated Successfully."; }));
    ui().messageBox->OnHideSavedGameResultMsbbox();

    // The device's copy moves on; the cloud keeps 4 shields and 2 magnets, and that copy
    // is then written again by another device, later: newer than anything this one holds.
    items.AddItem(ItemType::Shield, -4);
    // The device now holds 0 shields and 7 magnets, so a correct load has to raise one count and
    // lower the other.
    items.AddItem(ItemType::Magnet, 5);
    const std::filesystem::path cloudFile = dataDir / "cloud" / "Zorvik.save";
    std::optional<SavedGameData> record = SavedGameData::FromJson(ReadText(cloudFile));
    ASSERT_TRUE(record);
    // Only the version changes; the stock inside the record is still the one saved above.
    record->version = SavedGameManager::Instance()->gameSave.version + 60;
    WriteText(cloudFile, record->ToJson());
    toldShields = -1;
    ItemManager::ItemUpdated.Add(&RecordStock);
    ui().OnLoadedGame();
    // The result is kept in a variable so that the handler is removed before a failing ASSERT can
    // leave the test.
    bool loaded = RunUntil([&] { return ui().messageShown() == "Game was Updated Successfully."; });
    ItemManager::ItemUpdated.Remove(&RecordStock);
    ASSERT_TRUE(loaded) << ui().messageShown();
    EXPECT_EQ(items.ShieldCount(), 4);
    EXPECT_EQ(items.MagnetCount(), 2);
    EXPECT_EQ(toldShields, 4) << "the key pad hears of the restored stock";
}

TEST_F(Panels, ANewScorePulsesTheScoreAndAShortagePulsesTheStoreMessage) {
    StartRun();
    Animator& pulse = *GameObject::Find("Score")->GetComponent<Animator>();
    EXPECT_FALSE(pulse.IsInState("NewScore"));
    ScoreManager::Instance()->AddScore(1);
    Frame();
    EXPECT_TRUE(pulse.IsInState("NewScore"));
    Seconds(0.5f);
    EXPECT_TRUE(pulse.IsInState("Idle")) << "the pulse plays once";
    EXPECT_FLOAT_EQ(pulse.transform().localScale().x, 1.0f);

    // The restart replaces the scene, so pulse must not be used past here; the wallet and the
    // store message are looked up afresh.
    game().RestartGame(0);
    Frames(2);
    WaitUntilReady();
    CoinManager& wallet = *CoinManager::Instance();
    // Removing the whole balance leaves zero whatever the wallet held.
    wallet.RemoveCoins(wallet.Coins());
    // START plays a short wallet's run for free; the store still tells the shortage.
    game().uiManager->ShowStoreUI();
    Frame();
    ASSERT_TRUE(Shown("EnoughMsg"));
    EXPECT_TRUE(GameObject::Find("EnoughMsg")->GetComponent<Animator>()->IsInState("ErrorMsg"));
}

TEST_F(Panels, ADialogGrowsInEachTimeItIsShown) {
    WaitUntilReady();
    // The second round catches a grow-in that plays only once: the panel would then already be at
    // full size when reopened.
    for (int time = 0; time < 2; ++time) {
        TapWidget("SettingsButton");
        GameObject* settings = GameObject::Find("SettingsUI");
        ASSERT_NE(settings, nullptr);
        Transform& panel = *settings->transform().Find("Panel");
        EXPECT_LT(panel.localScale().x, 1.0f) << "it starts smaller";
        Seconds(0.5f);
        EXPECT_FLOAT_EQ(panel.localScale().x, 1.0f);
        TapWidget("CloseButton");
    }
}

TEST_F(Panels, ASceneLoadUnderThePausePanelLeavesTimeAndSoundRunning) {
    StartRun();
    Back();
    // Confirms that the pause took hold; without it the final checks would pass even if the load
    // reset nothing.
    ASSERT_EQ(Time::timeScale(), 0.0f);
    game().RestartGame(0);
    Frames(2);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(AudioListener::pause());
}

TEST_F(Panels, OnThePausePanelEnterResumesAndIsNotAlsoAJump) {
    StartRun();
    Back();
    Frame();  // the panel starts to grow in: until then it is see-through and takes nothing
    ASSERT_TRUE(Shown("PausePanel"));
    int rows = player().count;
    Input::KeyPressed(KeyCode::Return);
    Frame();
    // No frame runs between this release and the next checks, so the panel must have closed on the
    // press itself. The second that follows gives a stray hop time to change the row count.
    Input::KeyReleased(KeyCode::Return);
    EXPECT_FALSE(Shown("PausePanel")) << "RESUME has the first focus";
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Seconds(1);
    EXPECT_EQ(player().count, rows) << "the Enter that resumed did not also hop";

    // The gamepad: B pauses, A resumes.
    Input::ButtonPressed(GamepadButton::B);
    Frame();
    Input::ButtonReleased(GamepadButton::B);
    Frame();
    ASSERT_TRUE(Shown("PausePanel"));
    Input::ButtonPressed(GamepadButton::A);
    Frame();
    Input::ButtonReleased(GamepadButton::A);
    Frame();
    EXPECT_FALSE(Shown("PausePanel"));
    Seconds(1);
    // Compared with the count from before the Enter press, so it covers the gamepad's A as well.
    EXPECT_EQ(player().count, rows);
}
