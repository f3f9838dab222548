// The share panel of the game-over screen: only with premium features on, and
// a share that cannot take a picture says why.

#include <gtest/gtest.h>

#include "MainSceneFixture.h"
#include "flow/GameManager.h"
#include "platform/kit/PremiumFeatures.h"
#include "platform/kit/ScoreReporter.h"
#include "platform/ui/Text.h"
#include "ui/UIManager.h"
#include "ui/screens/SharePanel.h"

using namespace zorvik;
using namespace zorvik::test;

namespace {

class SharePanelTest : public MainScene {
protected:
    static bool Shown(std::string_view name) { return GameObject::Find(name) != nullptr; }
    void GameOverScreen() {
        StartRun();
        game().GameOver();
        Seconds(1.6f);
        ASSERT_TRUE(Shown("MenuButtons"));
        Frames(2);
    }
};

}  // namespace

TEST_F(SharePanelTest, WithoutPremiumFeaturesTheSharePanelNeverOpens) {
    PremiumFeatures::Instance()->enablePremiumFeatures = false;
    GameOverScreen();
    EXPECT_FALSE(Shown("ShareUI"));
    game().uiManager->ShowShareUI();
    Frames(2);
    EXPECT_FALSE(Shown("ShareUI"));
}

TEST_F(SharePanelTest, WithPremiumFeaturesTheGameOverOffersTheShareAndSaysWhereItWent) {
    PremiumFeatures::Instance()->enablePremiumFeatures = true;
    GameOverScreen();
    ASSERT_TRUE(Shown("ShareUI"));
    EXPECT_FALSE(game().uiManager->sharePanel->playingClip()) << "headless there is no clip to play";
    EXPECT_FALSE(Shown("OpenFolderButton"));
    TapWidget("ShareButton");
    Frames(2);
    ASSERT_TRUE(Shown("ShareUI"));
    // Headless there is no picture to take; in a window the PNG's folder shows (see the window tests).
    const Text* where = GameObject::Find("Where")->GetComponent<Text>();
    EXPECT_NE(where->text().find("Could not share: there is no screen to capture"), std::string::npos)
        << where->text();
    EXPECT_FALSE(Shown("OpenFolderButton"));
    EXPECT_TRUE(Shown("ShareButton"));  // a share that failed may be tried again
}

// The card sits beside the game-over screen's buttons, not over them: RETRY is
// pressed with the card showing, and the card goes with the screen.
TEST_F(SharePanelTest, TheShareCardLeavesRetryInReachAndGoesWithTheGameOverScreen) {
    PremiumFeatures::Instance()->enablePremiumFeatures = true;
    GameOverScreen();
    ASSERT_TRUE(Shown("ShareUI"));
    TapWidget("RetryButton");
    Seconds(0.3f);
    EXPECT_EQ(game().gameState(), GameState::Prepare) << "the retry reloaded the scene";
    EXPECT_FALSE(Shown("ShareUI"));
}
