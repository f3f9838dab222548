/*
 * Plays whole scripts through the main scene without a window and checks how they end. Play parses
 * the text, puts a ScriptRunner into the fixture's engine and steps frames until the engine is
 * asked to quit; the tests then look at the exit code, the failure text, the game state or a
 * dumped file. Most steps give their frame relative to the step before, so changing one wait moves
 * all that follows it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/MainSceneFixture.h"
#include "platform/core/FileIO.h"
#include "platform/script/ScriptRunner.h"
#include "platform/services/Reachability.h"

using namespace zorvik;
using namespace zorvik::test;

namespace {

// The real main scene driven by a script from its first frame.
class ScriptRun : public MainScene {
protected:
    // GoogleTest constructs the fixture before it calls SetUp, so both settings are in place
    // before any set-up there runs.
    ScriptRun() {
        holdFirstFrame = true;
        Reachability::SetOffline(true);
    }
    // The offline switch is static and would otherwise stay on for later tests in the same
    // process.
    ~ScriptRun() override { Reachability::SetOffline(false); }

    // Plays the script to its end; the runner's exit code.
    int Play(const std::string& text, std::string* failure = nullptr) {
        // Parsed as headless, so a shot step would fail here already. The checks are EXPECTs
        // because ASSERT does not compile in a function that returns a value.
        std::vector<ScriptStep> steps;
        ScriptError error;
        EXPECT_TRUE(ParseScript(text, true, steps, error)) << error.Describe();
        // The engine owns the runner and belongs to the fixture, so the runner can still be asked
        // for its result after the last frame.
        ScriptRunner& runner = engine.AddModuleFirst(std::make_unique<ScriptRunner>(std::move(steps), true, nullptr));
        // The cap turns a script that never ends into a failure instead of a hang. The longest
        // script here needs about 1,370 frames.
        for (int i = 0; i < 20000 && !engine.quitRequested(); ++i) Frame();
        EXPECT_TRUE(engine.quitRequested()) << "the script never ended";
        if (failure) *failure = runner.failure();
        return runner.exitCode();
    }
    std::string File(const char* name) const { return (dataDir / name).string(); }
};

}  // namespace

TEST_F(ScriptRun, StartsARunTapsUntilTheGameIsOverAndFindsRetry) {
    std::string failure;
    // In frames: START is clicked at 200 and gone by 290, the taps fall on 320, 360 and 400, and
    // RETRY must show by 1300 with no further input. Steps at +0 share the frame of the step
    // before and run in the order written.
    int code = Play("at 200 expect StartButton enabled\n"
                    "at +0 click StartButton\n"
                    "at +90 expect StartButton hidden\n"
                    "at +30 tap\n"
                    "at +40 tap\n"
                    "at +40 tap\n"
                    "at +900 expect RetryButton visible\n"
                    "at +0 expect MenuButtons/GameOverCaption text \"GAME OVER\"\n"
                    "at +0 click RetryButton\n"
                    "at +60 expect StartButton visible\n"
                    "at +0 quit\n",
                    &failure);
    EXPECT_EQ(code, 0) << failure;
}

TEST_F(ScriptRun, AClickOnAHiddenOrCoveredWidgetIsRefusedWithItsLine) {
    std::string failure;
    EXPECT_EQ(Play("at 200 tap\nat 201 click RetryButton\n", &failure), ScriptRunner::kStepFailed);
    EXPECT_NE(failure.find("script line 2 (frame 201): cannot click RetryButton: no shown widget"), std::string::npos)
        << failure;
}

TEST_F(ScriptRun, AClickUnderTheLoadingCoverIsRefused) {
    std::string failure;
    // At frame 1 the loading cover is still up; the other scripts wait until frame 200 for that
    // reason.
    EXPECT_EQ(Play("at 1 click StartButton\n", &failure), ScriptRunner::kStepFailed);
    EXPECT_NE(failure.find("LoadingUI lies over it"), std::string::npos) << failure;
    EXPECT_EQ(game().gameState(), GameState::Prepare) << "nothing was clicked somewhere near";
}

TEST_F(ScriptRun, AnExpectationThatDoesNotHoldEndsWithStatusThree) {
    std::string failure;
    EXPECT_EQ(Play("at 200 expect StartButton text \"RETRY\"\nat 300 quit\n", &failure), ScriptRunner::kExpectationFailed);
    EXPECT_NE(failure.find("script line 1 (frame 200): expected StartButton text \"RETRY\", found "), std::string::npos)
        << failure;
    // Only the beginning of the caption is checked, as the button goes on with the price of a run.
    EXPECT_NE(failure.find("shows \"START"), std::string::npos) << failure;
}

TEST_F(ScriptRun, ADumpListsTheShownWidgetsWithKindTextRectangleAndState) {
    // There is no quit step: the runner ends the game with 0 after the last step.
    ASSERT_EQ(Play("at 200 dump " + File("ui.json") + "\n"), 0);
    std::optional<std::string> text = ReadWholeFile(File("ui.json"));
    ASSERT_TRUE(text);
    nlohmann::json doc = nlohmann::json::parse(*text);
    EXPECT_EQ(doc["frame"], 200);
    bool sawStart = false;
    for (const auto& w : doc["widgets"]) {
        // Searches the whole path, so a child of the hidden button counts as well.
        EXPECT_FALSE(w["path"].get<std::string>().find("RetryButton") != std::string::npos) << "hidden widgets stay out";
        if (w["path"] != "ScreensCanvas/RetryMenuButtons/StartButton") continue;
        sawStart = true;
        EXPECT_EQ(w["kind"], "button");
        EXPECT_EQ(w["text"], "START 10 coins a run");
        EXPECT_EQ(w["interactable"], true);
        EXPECT_GT(w["rect"][2].get<double>(), 0);
    }
    // Without this flag a dump that lacks StartButton would pass, since the loop checks only the
    // widgets it finds.
    EXPECT_TRUE(sawStart);
}

TEST_F(ScriptRun, AKeyGoesThroughTheInputLayerLikeAPressedKey) {
    // Escape in a run pauses it under the pause panel.
    std::string failure;
    // The panel is seen hidden at frame 320, the very frame of the key, so its showing at 322 is
    // the key's doing.
    int code = Play("at 200 click StartButton\n"
                    "at +120 expect PausePanel hidden\n"
                    "at +0 key Escape\n"
                    "at +2 expect PausePanel visible\n"
                    "at +0 quit\n",
                    &failure);
    EXPECT_EQ(code, 0) << failure;
}

TEST_F(ScriptRun, MenusAnswerToEnterTheArrowsAndEscape) {
    std::string failure;
    // Tab puts the focus on START at 201; a second Tab followed by Up ends there again at 203. The
    // settings panel opens and closes between 203 and 207, then Enter starts the run with no click
    // on START. RETRY is due at 1307, Down shows the focus on it by 1308, and the menu is back at
    // 1368.
    int code = Play("at 200 key Tab\n"
                    "at +1 expect StartButton focused\n"
                    "at +0 key Tab\n"
                    "at +1 key Up\n"
                    "at +1 expect StartButton focused\n"
                    // Escape closes the settings panel and asks nothing.
                    "at +0 click SettingsButton\n"
                    "at +2 expect SettingsUI/CloseButton visible\n"
                    "at +0 key Escape\n"
                    "at +2 expect SettingsUI hidden\n"
                    "at +0 expect NativeAlert hidden\n"
                    // Enter starts the run; at the game over a key shows the focus on RETRY, Enter retries.
                    "at +0 key Enter\n"
                    "at +90 expect StartButton hidden\n"
                    "at +30 tap\n"
                    "at +40 tap\n"
                    "at +40 tap\n"
                    "at +900 expect RetryButton visible\n"
                    "at +0 key Down\n"
                    "at +1 expect RetryButton focused\n"
                    "at +0 key Enter\n"
                    "at +60 expect StartButton visible\n"
                    "at +0 quit\n",
                    &failure);
    EXPECT_EQ(code, 0) << failure;
}
