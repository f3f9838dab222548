// Landing, hopping and dipping in the real scene: a magnet landing on a hazard that
// did not hurt, the up-jump's rise, and a plane's dip across the pool.

#include <gtest/gtest.h>

#include "FieldHelpers.h"
#include "MainSceneFixture.h"
#include "platform/physics/Rigidbody.h"

using namespace zorvik;
using namespace zorvik::test;

namespace {

class Landing : public MainScene {
protected:
    void TearDown() override {
        if (AppInfo* app = AppInfo::Instance()) app->GameMaster = false;
        MainScene::TearDown();
    }
    // Waits until the player stands on a plane with nothing in progress.
    void UntilStanding() {
        for (int i = 0; i < 300; ++i) {
            PlayerController& p = player();
            if (!p.isTouched && !p.bInputKeyPad && !p.IsWarp()) return;
            Frame();
        }
        FAIL() << "the player never stood still";
    }
};

}  // namespace

TEST_F(Landing, AMagnetLandingOnAHazardThatDidNotHurtIsScoredAndTheNextTapIsTaken) {
    for (bool developer : {false, true}) {
        SCOPED_TRACE(developer ? "developer switch" : "shield");
        StartRun();
        if (developer)
            AppInfo::Instance()->GameMaster = true;
        else
            player().AddBuff(ItemType::Shield, 60);
        player().AddBuff(ItemType::Magnet, 60);
        game().freezeAllMovement = true;
        // Every plane the magnet could choose carries a trap.
        for (PlaneController* plane : Planes(row(0))) {
            Bare(*plane);
            Put(*plane, ItemType::Trap);
        }
        int score = ScoreManager::Instance()->Score();
        Tap();
        Seconds(1);
        EXPECT_FALSE(player().IsDead);
        EXPECT_FALSE(player().isTouched) << "the landing let go of the jump";
        EXPECT_GT(ScoreManager::Instance()->Score(), score) << "the landing was scored";
        int count = player().count;
        Tap();
        Frame();
        EXPECT_EQ(player().count, count + 1) << "the next tap was taken";
        // The next case starts from a fresh scene.
        AppInfo::Instance()->GameMaster = false;
        game().RestartGame(0);
        Frames(2);
    }
}

TEST_F(Landing, EveryUpJumpRisesFromTheFrameAfterTheKey) {
    // The developer switch lands every jump on a plane and lets nothing hurt.
    AppInfo::Instance()->GameMaster = true;
    StartRun();
    for (int trial = 0; trial < 10; ++trial) {
        UntilStanding();
        // From the platform first, then from the sliding planes of the rows.
        if (trial >= 2) {
            Tap();
            Frame();
            UntilStanding();
        }
        Frames(trial);  // each trial meets the physics steps at another phase
        float before = player().transform().position().y;
        Input::KeyPressed(KeyCode::UpArrow);
        Input::KeyReleased(KeyCode::UpArrow);
        Frame();  // the frame that reads the key
        ASSERT_TRUE(player().bInputKeyPad) << "trial " << trial << ": the hop was accepted";
        Frame();
        EXPECT_GT(player().transform().position().y, before + 0.1f) << "trial " << trial << ": rose by the next frame";
        for (int k = 0; k < 14; ++k) {
            Frame();
            }
        EXPECT_GT(player().transform().position().y, before + 2) << "trial " << trial << ": well up after 15 frames";
        for (int i = 0; i < 120 && player().bInputKeyPad; ++i) Frame();
        EXPECT_FALSE(player().bInputKeyPad) << "trial " << trial << ": came down again";
    }
}

TEST_F(Landing, APlaneHiddenInTheMiddleOfItsDipDipsAgainWhenItComesBack) {
    StartRun();
    game().freezeAllMovement = true;
    PlaneController& plane = *Planes(row(0)).front();
    plane.Bounce();
    Frame();
    ASSERT_TRUE(plane.isBounce);
    plane.BecomeFreePlane();  // retired half-way down, as a plane leaving the field is
    ASSERT_FALSE(plane.gameObject().activeSelf());
    plane.gameObject().SetActive(true);  // taken from the pool for a new row
    float top = plane.transform().position().y;
    plane.Bounce();
    float lowest = top;
    for (int i = 0; i < 20; ++i) {
        Frame();
        lowest = std::min(lowest, plane.transform().position().y);
    }
    EXPECT_LT(lowest, top - 0.5f * plane.bounceLength) << "the reused plane dipped";
    EXPECT_FALSE(plane.isBounce);
}
