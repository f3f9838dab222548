/*
 * Drives the main scene by tapping named widgets and advancing frames, then checks which widgets
 * are shown, what their texts say and which game state follows. The wallet, score, sign-in, saved
 * game and reachability are process-wide objects reached through static calls, so a test sets the
 * values it depends on. Most tests first bring the scene to rest with Prepared or StartRun,
 * because the loading cover takes taps before that. Cloud results come from a worker, and
 * FramesUntil lets it go idle before each frame so that a wait is bounded in frames and not in
 * real time.
 */
#include <gtest/gtest.h>

#include "MainSceneFixture.h"
#include "foundation/GameUtils.h"
#include "world/MapInfo.h"
#include "platform/kit/ScoreReporter.h"
#include "platform/kit/SoundManager.h"
#include "platform/services/Advertising.h"
#include "platform/services/Reachability.h"
#include "platform/services/SavedGames.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "progression/SavedGameManager.h"
#include "player/InRunButton.h"
#include "ui/AdDisplayer.h"
#include "ui/UIManager.h"

using namespace zorvik;
using namespace zorvik::test;

namespace {

class Screens : public MainScene {
protected:
    // Puts the flags back before the base class takes the scene down. The offline flag is static
    // and would otherwise carry into the next test, and the AppInfo instance is checked because it
    // may be null by now.
    void TearDown() override {
        Reachability::SetOffline(false);
        if (AppInfo* app = AppInfo::Instance()) app->GameMaster = false;
        MainScene::TearDown();
    }
    UIManager& ui() { return *game().uiManager; }
    // Runs one more frame after the scene reports ready, so that checks read widgets which have
    // had an update since then.
    void Prepared() {
        WaitUntilReady();
        Frame();
    }
    // Runs frames (letting the cloud worker finish) until `done` holds or `limit` frames passed.
    template <class F>
    bool FramesUntil(F done, int limit = 600) {
        // The condition is tested after each frame, so at least one frame runs even when it
        // already holds, and a limit of 0 gives false without testing it.
        for (int i = 0; i < limit; ++i) {
            // The worker must be idle before the frame, so that a result it has handed over can be
            // taken up in that same frame.
            SavedGameClient::Instance().WaitForIdle();
            Frame();
            if (done()) return true;
        }
        return false;
    }
    // Waits for the login event to be complete, which says nothing of whether the player is signed
    // in. A failed ASSERT leaves only this helper: the failure is recorded, but the calling test
    // goes on.
    void WaitForSignIn() {
        ASSERT_TRUE(FramesUntil([] { return ScoreReporter::Instance()->IsGoogleLoginEventComplete(); }));
    }
};

}  // namespace

TEST_F(Screens, TheStartScreenShowsTheCoinsTheBestScoreAndTheStartButton) {
    Prepared();
    EXPECT_FALSE(Shown("LoadingUI"));
    EXPECT_TRUE(Shown("StartButton"));
    EXPECT_TRUE(Shown("Title"));
    EXPECT_FALSE(Shown("Score"));
    EXPECT_FALSE(Shown("MenuButtons"));
    EXPECT_TRUE(Shown("CharacterButton"));
    EXPECT_EQ(TextOf("CoinText"), GameUtils::CommaText(CoinManager::Instance()->Coins()));
    // Adding the difference brings the wallet to exactly 1234567 whatever it started with: from
    // 100 coins it adds 1234467. Seven digits make the text need two commas.
    CoinManager::Instance()->AddCoins(1234567 - CoinManager::Instance()->Coins());
    Frame();
    EXPECT_EQ(TextOf("CoinText"), "1,234,567");
}

// The tap has to come before Prepared, while the cover is still up. The state staying at Prepare
// shows that the tap did not reach the start button beneath.
TEST_F(Screens, TheLoadingCoverTakesTapsUntilTheFieldIsPrepared) {
    EXPECT_TRUE(Shown("LoadingUI"));
    TapWidget("StartButton");
    EXPECT_EQ(game().gameState(), GameState::Prepare);
    Prepared();
    EXPECT_FALSE(Shown("LoadingUI"));
    EXPECT_EQ(TextOf("LoadingTxt"), "<hidden>");
}

namespace {
// What the wallet was charged: the sum of its decreases (rewards paid meanwhile do not count).
struct Charges {
    // Static, because the event takes a plain function and Record has no object to keep its sums
    // in. Before subscribing, last must be set to the current balance and charged to 0, or the
    // first change is measured against an old value.
    static inline int last = 0, charged = 0;
    static void Record(int coins) {
        // A fall from 25 to 15 adds 10. A rise from 15 to 18 adds nothing but still moves last, so
        // a later fall to 8 counts as 10 and not as 7.
        if (coins < last) charged += last - coins;
        last = coins;
    }
};
}  // namespace

// Each case sets the wallet to an exact balance, reads the price line, taps start and compares
// what was taken. Every case must end in a run, whether it was paid for or free.
TEST_F(Screens, TheStartButtonChargesTheEntryAndAWalletBelowItPlaysForFree) {
    struct Case {
        int coins;
        bool gameMaster;
        int charged;
        const char* price;   // the start button's price line before it
    };
    // The cases sit on both sides of the price of 10: 9 and 0 coins play free, exactly 10 pays and
    // leaves nothing, and 25 pays 10. The same 25 coins with the game master flag on pay nothing.
    for (Case c : {Case{9, false, 0, "free run"}, Case{0, false, 0, "free run"}, Case{10, false, 10, "10 coins a run"},
                   Case{25, false, 10, "10 coins a run"}, Case{25, true, 0, "free run"}}) {
        SCOPED_TRACE(testing::Message() << "coins " << c.coins << " game master " << c.gameMaster);
        Prepared();
        CoinManager& wallet = *CoinManager::Instance();
        // Emptying the wallet first makes the following AddCoins set the balance, not raise it.
        wallet.RemoveCoins(wallet.Coins());
        wallet.AddCoins(c.coins);
        AppInfo::Instance()->GameMaster = c.gameMaster;
        Frame();
        EXPECT_EQ(TextOf("Price"), c.price);
        // Taken after the wallet was filled and before the handler is added, so the set-up changes
        // are not counted as charges.
        Charges::last = wallet.Coins();
        Charges::charged = 0;
        CoinManager::CoinsUpdated.Add(&Charges::Record);
        TapWidget("StartButton");
        // Removed right after the tap, so that only the coins moved by the start itself are
        // counted.
        CoinManager::CoinsUpdated.Remove(&Charges::Record);
        EXPECT_EQ(game().gameState(), GameState::Playing) << "never a dead end";
        EXPECT_FALSE(Shown("StoreUI"));
        EXPECT_EQ(Charges::charged, c.charged);
        EXPECT_TRUE(Shown("Score"));
        EXPECT_FALSE(Shown("StartButton"));
        AppInfo::Instance()->GameMaster = false;
        // Leaves the run for the next case. The two frames let the restart take place before
        // Prepared waits for the new field.
        game().RestartGame(0);
        Frames(2);
    }
}

TEST_F(Screens, TheGameOverScreenComesOneAndAHalfSecondsAfterTheStateChangeWithTheBadgeOnlyOnARecord) {
    for (bool record : {false, true}) {
        SCOPED_TRACE(record ? "record" : "no record");
        StartRun();
        // Adding the best score plus 3 puts the run above the old best even if the run had scored
        // nothing yet.
        if (record) ScoreManager::Instance()->AddScore(ScoreManager::Instance()->HighScore() + 3);
        game().GameOver();
        Frame();
        ASSERT_EQ(game().gameState(), GameState::GameOver);
        // The two waits bracket the delay: at 1.4 seconds the buttons must still be hidden, and at
        // 1.6 they must be there.
        Seconds(1.4f);
        EXPECT_FALSE(Shown("MenuButtons"));
        Seconds(0.2f);
        EXPECT_TRUE(Shown("MenuButtons"));
        EXPECT_TRUE(Shown("RetryButton"));
        EXPECT_TRUE(Shown("Score"));
        EXPECT_TRUE(Shown("BestScoreObj"));
        EXPECT_EQ(Shown("NewBestScore"), record);
        EXPECT_EQ(TextOf("Score"), GameUtils::CommaText(ScoreManager::Instance()->Score()));
        EXPECT_EQ(TextOf("BestScore"), GameUtils::CommaText(ScoreManager::Instance()->HighScore()));
        TapWidget("RetryButton");
        Seconds(0.3f);
        EXPECT_EQ(game().gameState(), GameState::Prepare) << "the retry reloaded the scene";
        // The next pass calls StartRun at once, so the reloaded field has to be prepared before
        // this one ends.
        EXPECT_TRUE(FramesUntil([&] { return game().IsPrepareGame; }));
    }
}

TEST_F(Screens, TheContinueButtonWaitsOutTheRewardTimerThenOffersCoins) {
    AdDisplayer::Instance()->watchAdToEarnCoins = false;  // no ad face: the coins are offered
    StartRun();
    ui().AdsPlaying(true);  // this run was resumed after a rewarded ad
    game().GameOver();
    Seconds(1.6f);
    ASSERT_TRUE(Shown("ContinueButton"));
    Button& button = *GameObject::Find("ContinueButton")->GetComponent<Button>();
    EXPECT_TRUE(Shown("WaitType"));
    EXPECT_FALSE(Shown("QuarnType"));
    EXPECT_FALSE(Shown("AdsType"));
    EXPECT_FALSE(button.interactable());
    // The cast drops the fraction, so with 12.7 seconds left the button is expected to show 12.
    // The value is read without running another frame, so it belongs to the same moment as the
    // text.
    int left = static_cast<int>(AppInfo::Instance()->AdsDelayTime - AppInfo::Instance()->fElapsedTime);
    EXPECT_EQ(TextOf("RemainText"), std::to_string(left));
    TapWidget("ContinueButton");
    EXPECT_EQ(game().gameState(), GameState::GameOver) << "a waiting continue cannot be pressed";

    // Part of the delay has already passed, so waiting its full length again is sure to go beyond
    // its end.
    Seconds(AppInfo::Instance()->AdsDelayTime);
    EXPECT_FALSE(Shown("WaitType"));
    EXPECT_TRUE(Shown("QuarnType"));
    EXPECT_EQ(TextOf("QuarnTypeCoinCount"), "x 50");
    EXPECT_TRUE(button.interactable());
    // Ensures the wallet can pay for the continue, whatever it held before. The balance is read
    // after this, so the check below sees only the price.
    CoinManager::Instance()->AddCoins(100);
    int before = CoinManager::Instance()->Coins();
    TapWidget("ContinueButton");
    EXPECT_EQ(game().gameState(), GameState::Playing);
    EXPECT_EQ(CoinManager::Instance()->Coins(), before - game().insertCoinForContinue);
    EXPECT_FALSE(Shown("MenuButtons"));
}

// Moves the pointer over one button after another and asks for the check each time. The button
// called Other has no InRunButton component, so it shows that being over a button is not enough.
TEST_F(Screens, TheJumpUpCheckIsTrueOverEachInRunButtonOnly) {
    StartRun();
    // The pad's own buttons, with the jump-up button slid in; the pause panel's
    // buttons do not exist yet, so stand-ins of those names sit mid-screen.
    ui().ShowKeyPad(true, true);
    Seconds(0.5f);
    Canvas& pad = UIFactory::CreateCanvas("PadCanvas", 20);
    std::vector<std::string> names{"JumpUpButton", "MagnetButton", "ShieldButton", "ResumeButton", "HomeButton", "Other"};
    for (std::size_t i = 3; i < names.size(); ++i) {
        Button& b = UIFactory::CreateButton(&pad.transform(), names[i], names[i], {150, 150});
        if (names[i] != "Other") b.gameObject().AddComponent<InRunButton>();
        RectTransform::Of(b.gameObject())->SetAnchoredPosition({-400.0f + 160.0f * static_cast<float>(i), 0});
    }
    Frame();
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Input::PointerMoved(CentreOf(name));
        EXPECT_EQ(ui().IsJumpUpButtonInteractable(), name != "Other");
    }
    // Away from the buttons the answer must be false again, so it follows the pointer's present
    // place.
    Input::PointerMoved({270, 480});
    EXPECT_FALSE(ui().IsJumpUpButtonInteractable());

    // A tap on the magnet button is not a jump.
    int rows = player().count;
    TapWidget("MagnetButton");
    // Half a second gives a wrongly started jump time to change the count.
    Seconds(0.5f);
    EXPECT_EQ(player().count, rows);
    EXPECT_FALSE(player().isTouched);
}

TEST_F(Screens, TheSettingsSwitchMusicAndEffectsAndSayTheStateInWords) {
    Prepared();
    TapWidget("SettingsButton");
    ASSERT_TRUE(Shown("SettingsUI"));
    SoundManager& sound = *SoundManager::Instance();
    // The stored state is not assumed: the test reads it and works from there, so it holds with
    // the music on or off at the start.
    bool music = sound.IsMusicOn();
    EXPECT_TRUE(Shown(music ? "SoundOnButton" : "SoundOffButton"));
    // The shown button is named after the present state, so with music on it is SoundOnButton that
    // is tapped to turn it off. Its counterpart must then take its place.
    TapWidget(music ? "SoundOnButton" : "SoundOffButton");
    EXPECT_NE(sound.IsMusicOn(), music);
    Frame();
    EXPECT_TRUE(Shown(music ? "SoundOffButton" : "SoundOnButton"));
    EXPECT_EQ(TextOf("SoundOffButton/Text").empty(), false);
    bool effect = sound.IsEffectOn();
    TapWidget(effect ? "SoundEffectOnButton" : "SoundEffectOffButton");
    EXPECT_NE(sound.IsEffectOn(), effect);
    TapWidget("CloseButton");
    EXPECT_FALSE(Shown("SettingsUI"));
}

// ---- Cloud saved game ------------------------------------------------------------

TEST_F(Screens, AFirstSignInWithNoCloudDataWaitsOpensReadsAndSaysThereIsNoData) {
    bool sawWait = false;
    // The wait sign is looked for on each frame because it is gone again by the time the text
    // appears. Once seen, it stays recorded.
    ASSERT_TRUE(FramesUntil([&] {
        sawWait = sawWait || Shown("WaitSaveGameObj");
        return TextOf("SavedGameDisplay") != "<hidden>";
    }));
    EXPECT_TRUE(sawWait);
    EXPECT_EQ(TextOf("SavedGameDisplay"), "Has No Data. Data storage is required.");
    EXPECT_FALSE(Shown("WaitSaveGameObj"));
    EXPECT_FALSE(Shown("MsgUI")) << "the automatic read shows no box";
    EXPECT_TRUE(SavedGameManager::Instance()->IsOpenSavedGame());
    // The marker stays unset, since there was no cloud data to restore.
    EXPECT_FALSE(SavedGameManager::Instance()->HasPlayerPrefs(AppInfo::NEED_UPDATE_LOAD_SAVED_GAME_KEY));
}

TEST_F(Screens, AFirstSignInRestoresTheCloudCopyAndWritesTheMarkerAndALaterSignInOnlyOpens) {
    // An earlier install signed in and saved 777 coins to the cloud.
    WaitForSignIn();
    ASSERT_TRUE(FramesUntil([] { return SavedGameManager::Instance()->IsOpenSavedGame(); }));
    CoinManager& wallet = *CoinManager::Instance();
    wallet.AddCoins(777 - wallet.Coins());
    ui().OnSavedGame();
    ASSERT_TRUE(FramesUntil([&] { return ui().messageShown() == "Game was Updated Successfully."; }));

    // A fresh install of the same player: the local values are gone, the cloud copy stays.
    SavedGameManager::Instance()->DeleteAll();
    SavedGameManager::Instance()->selectedSavedGame = nullptr;  // a new launch has nothing open
    // The wallet is emptied as well as the stored values, so the 777 found later can only have
    // come from the cloud.
    wallet.RemoveCoins(wallet.Coins());
    game().RestartGame(0);
    Frames(2);
    ScoreReporter::Instance()->SignIn();  // the new install's sign-in at launch
    bool sawWait = false;
    ASSERT_TRUE(FramesUntil([&] {
        sawWait = sawWait || Shown("WaitSaveGameObj");
        return TextOf("SavedGameDisplay") == "Data loaded successfully.";
    })) << TextOf("SavedGameDisplay") << " / " << ui().messageShown();
    EXPECT_TRUE(sawWait);
    EXPECT_EQ(CoinManager::Instance()->Coins(), 777);
    EXPECT_TRUE(SavedGameManager::Instance()->HasPlayerPrefs(AppInfo::NEED_UPDATE_LOAD_SAVED_GAME_KEY));

    // Another sign-in with the marker present: the save is opened, nothing is read.
    CoinManager::Instance()->RemoveCoins(700);
    SavedGameManager::Instance()->selectedSavedGame = nullptr;
    game().RestartGame(0);
    Frames(2);
    ScoreReporter::Instance()->SignIn();
    ASSERT_TRUE(FramesUntil([] { return ScoreReporter::Instance()->IsSignedIn(); }));
    ASSERT_TRUE(FramesUntil([&] { return Shown("SavedGameEnableText"); }));
    // Gives an unwanted read 30 more frames to show itself before the balance is checked.
    Frames(30);
    EXPECT_EQ(CoinManager::Instance()->Coins(), 77);
    EXPECT_FALSE(Shown("SavedGameDisplay"));
    EXPECT_FALSE(Shown("WaitSaveGameObj"));
}

TEST_F(Screens, LoadWithoutNetworkShowsOnlyTheMessage) {
    // Signs in while still online, so that the missing network is the only thing that can stop the
    // load.
    WaitForSignIn();
    Prepared();
    Reachability::SetOffline(true);
    SavedGameManager& store = *SavedGameManager::Instance();
    // Counted before the attempt, because handlers may already be present. An equal count
    // afterwards shows that the refused load left none waiting for a result.
    std::size_t openHandlers = store.gameOpenResultEndCallback.Count();
    TapWidget("SettingsButton");
    Frame();
    Button& load = *GameObject::Find("LoadButton")->GetComponent<Button>();
    EXPECT_FALSE(load.interactable()) << "offline the Load button is locked";
    EXPECT_TRUE(Shown("LockLoadImg"));
    // Calls the handler directly, since the locked button would not pass a tap on. The handler
    // must refuse by itself.
    ui().OnLoadedGame();
    EXPECT_EQ(ui().messageShown(), "Please check your internet connection and try again.");
    EXPECT_EQ(store.gameLoadedResultEndCallback.Count(), 0u);
    EXPECT_EQ(store.gameOpenResultEndCallback.Count(), openHandlers);
    Frames(10);
    EXPECT_FALSE(Shown("WaitSaveGameObj"));
    TapWidget("OkButton");
    EXPECT_TRUE(ui().messageShown().empty());
}

TEST_F(Screens, SaveWhileSignedOutSavesLocallyAndAsksForTheSignIn) {
    // No frame has been run to complete a sign-in, and the rest of the test depends on being
    // signed out.
    ASSERT_FALSE(ScoreReporter::Instance()->IsSignedIn());
    CoinManager::Instance()->AddCoins(5);  // stored without a flush
    int coins = CoinManager::Instance()->Coins();
    ui().OnSavedGame();
    EXPECT_EQ(ui().messageShown(), "Please Login to\n<color=green>Google Play !</color>");
    // Reads the file itself, because the balance in memory would be right even without a flush.
    std::ifstream in(dataDir / "prefs.json");
    std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(stored.find(std::to_string(coins)), std::string::npos) << "the local save flushed the coins";
    EXPECT_FALSE(Shown("WaitSaveGameObj"));
}

// The reward is paid with the map when the run ends (RunEndings checks it); the
// announcement shows it and pays nothing a second time.
TEST_F(Screens, TheOpenMapDialogShowsTheRewardPaidWithTheMap) {
    Prepared();
    int before = CoinManager::Instance()->Coins();
    MapInfo info;
    info.title = "Volcano";
    info.reward_quarn = 30;
    // Raises the event directly, without ending a run, so a change in the balance could only come
    // from the announcement.
    LevelManager::OnOpenMap.Invoke(info);
    Frame();
    EXPECT_TRUE(Shown("OpenMapUI"));
    EXPECT_EQ(TextOf("OpenMapText"), "Open <color=yellow>Volcano</color> Map");
    EXPECT_EQ(TextOf("RewardCntText"), "x 30");
    EXPECT_EQ(CoinManager::Instance()->Coins(), before);
    TapWidget("OkButton");
    EXPECT_FALSE(Shown("OpenMapUI"));
}

// ---- Layout --------------------------------------------------------------------

TEST_F(Screens, EveryShownButtonIsABigEnoughTargetInsideTheScreenAtEachPhoneShape) {
    struct Shape {
        int width, height;
    };
    // The list mixes tall, wide and small screens. The size is set before Prepared, and each pass
    // goes from the start screen through settings and a run to game over.
    for (Shape s : {Shape{1080, 1920}, Shape{1080, 2340}, Shape{1536, 2048}, Shape{540, 960}}) {
        SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
        Screen::SetSize(s.width, s.height);
        Prepared();
        // Interstitials come every third game over; the screens are looked at here.
        Advertising::RemoveAds();
        // The screens' canvases fit the whole reference on every shape.
        float scale = Canvas::ExpandScaleFactorFor({static_cast<float>(s.width), static_cast<float>(s.height)}, {1080, 1920});
        // `under`: only the buttons of that panel (the ones behind it are covered).
        auto check = [&](const char* screen, const char* under = nullptr) {
            SCOPED_TRACE(screen);
            std::vector<Button*> buttons;
            GameObject* panel = under ? GameObject::Find(under) : nullptr;
            World::Current().ForEachObject([&](const GameObject& o) {
                if (o.activeInHierarchy() && (!panel || o.transform().IsChildOf(panel->transform())))
                    if (Button* b = const_cast<GameObject&>(o).GetComponent<Button>()) buttons.push_back(b);
            });
            // Without this, a screen on which no button was found would pass, as the loop below
            // would check nothing.
            EXPECT_FALSE(buttons.empty());
            Rect screenRect{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
            for (Button* b : buttons) {
                Rect r = RectTransform::Of(b->gameObject())->worldRect();
                SCOPED_TRACE(b->gameObject().name());
                // Dividing by the scale turns pixels into reference units. At 540x960 the scale is
                // 0.5, so a button needs at least 64.75 pixels each way.
                EXPECT_GE(r.width / scale, 129.5f);
                EXPECT_GE(r.height / scale, 129.5f);
                // Testing two opposite corners is enough to show that the whole rectangle is
                // inside.
                EXPECT_TRUE(screenRect.Contains(r.position()) && screenRect.Contains({r.xMax(), r.yMax()}));
                // The pointer at its centre reaches this button and nothing above it.
                Input::PointerMoved(r.center());
                std::vector<RaycastResult> hits;
                GraphicRaycaster::RaycastAll(r.center(), hits);
                // A failed ASSERT here ends only this call of check, and the later screens are
                // still looked at.
                ASSERT_FALSE(hits.empty());
                EXPECT_TRUE(hits.front().gameObject->transform().IsChildOf(b->transform()))
                    << "covered by " << hits.front().gameObject->name();
            }
        };
        check("start");
        TapWidget("SettingsButton");
        Seconds(0.5f);  // the panel's open motion settles
        check("settings", "SettingsUI");
        TapWidget("CloseButton");
        StartRun();
        ui().ShowKeyPad(true, true);  // the pad with its jump-up button slid in
        Seconds(0.5f);
        check("in run");
        game().GameOver();
        Seconds(2.0f);
        check("game over");
        // Brings back the start screen, where the next shape begins.
        game().RestartGame(0);
        Frames(2);
    }
}
