// A run end to end in the real scene: state changes, charges, rows, landing,
// death, the freeze, continue and restart.

#include <gmock/gmock.h>

#include "FieldHelpers.h"
#include "MainSceneFixture.h"
#include "flow/CameraController.h"
#include "flow/PlayerInvisibleDetector.h"
#include "platform/physics/Rigidbody.h"
#include "world/FirstPlaneController.h"

using namespace zorvik;
using namespace zorvik::test;
using ::testing::ElementsAre;

namespace {

// The event takes a plain function, so the log lives in static storage and has to be emptied for
// each test. The listener gets the new state first and the old one second, and the pairs keep that
// order.
struct StateLog {
    static inline std::vector<std::pair<GameState, GameState>> changes;
    static void Record(GameState n, GameState o) { changes.emplace_back(n, o); }
};

class FlowTest : public MainScene {
protected:
    // The listener is added before the scene is built, so a change raised while the scene starts
    // up would be logged too. That is what lets the first test show that Prepare raises nothing.
    void SetUp() override {
        StateLog::changes.clear();
        GameManager::GameStateChanged.Add(&StateLog::Record);
        MainScene::SetUp();
    }
    // The event belongs to the class, not to one manager, so the listener has to come off here.
    // Otherwise the next SetUp would add it a second time.
    void TearDown() override {
        GameManager::GameStateChanged.Remove(&StateLog::Record);
        MainScene::TearDown();
    }
    // Moves the player onto nothing, far to the side, so the next landing finds no plane.
    void StandOverNothing() {
        // Detached with its world position kept, so the z read on the next line is the world z and
        // no moving plane carries the player back.
        player().transform().SetParent(nullptr, true);
        player().transform().SetPosition({200, 0, player().transform().position().z});
    }
    // Sends every plane of the row ahead out of the field: the next hop, in view,
    // lands on nothing. (Standing far to the side ends the run out of view first.)
    void EmptyTheRowAhead() {
        for (PlaneController* plane : Planes(row(0))) SendAway(*plane);
        Frame();
    }
    float z(std::size_t rowIndex) { return game().SpawnerLists.at(rowIndex)->transform().position().z; }
};

}  // namespace

TEST_F(FlowTest, StateChangesRaiseOneEventWithNewAndOldAndNoneForPrepare) {
    StartRun();
    // ElementsAre compares the whole list, so an extra event for the initial Prepare would fail
    // here.
    EXPECT_THAT(StateLog::changes, ElementsAre(std::pair{GameState::Playing, GameState::Prepare}));
    game().SetGameState(GameState::Playing);  // the same value raises nothing
    game().GameOver();
    EXPECT_THAT(StateLog::changes, ElementsAre(std::pair{GameState::Playing, GameState::Prepare},
                                               std::pair{GameState::GameOver, GameState::Playing}));
}

// A fresh start costs 10 coins, a paid continue 50 and a free one nothing, so the wallet goes from
// coins to coins - 10, then coins - 60, and stays there. Both continues use up one of the allowed
// continues, paid or not.
TEST_F(FlowTest, EntryAndContinueChargesFollowTheKindOfStart) {
    CoinManager& wallet = *CoinManager::Instance();
    wallet.AddCoins(1000);
    int coins = wallet.Coins();
    game().StartGame(false, false);
    EXPECT_EQ(wallet.Coins(), coins - 10);
    game().StartGame(true, false);
    EXPECT_EQ(wallet.Coins(), coins - 60);
    game().StartGame(true, true);
    EXPECT_EQ(wallet.Coins(), coins - 60);
    EXPECT_EQ(game().continueGameCnt, game().ContinueGameCount - 2);
}

TEST_F(FlowTest, RowsAreAddedFromTheThirdForwardMoveOnAndAlternate) {
    StartRun();
    // Six rows 3 units apart: the first at 3, the last at 3 + 5 * 3 = 18.
    ASSERT_EQ(game().SpawnerLists.size(), 6u);
    EXPECT_FLOAT_EQ(z(0), 3);
    EXPECT_FLOAT_EQ(z(5), 18);
    for (int move = 1; move <= 2; ++move) {
        // The move count is set by hand and the spawner called directly, so no hop or landing can
        // influence the rows.
        player().count = move;
        game().UpdateSpawner(false);
        EXPECT_FLOAT_EQ(z(5), 18) << "move " << move << " must not add a row";
    }
    // The third move adds a row at 18 + 3 = 21 and drops the front one, so the window slides by
    // one row and index 5 still names the last.
    player().count = 3;
    game().UpdateSpawner(false);
    EXPECT_FLOAT_EQ(z(5), 21);
    EXPECT_FLOAT_EQ(z(0), 6);  // the row at 3 was retired
    // Directions alternate, also once retired rows come back from the pool.
    for (int move = 4; move < 40; ++move) {
        player().count = move;
        game().UpdateSpawner(false);
        Seconds(0.3f);
    }
    for (std::size_t i = 1; i < game().SpawnerLists.size(); ++i)
        EXPECT_NE(row(i).planeMoveDirection.x, row(i - 1).planeMoveDirection.x);
    // Shows that rows really went through the pool during the loop.
    EXPECT_FALSE(GameManager::freeSpawners.empty());
}

TEST_F(FlowTest, LandingAtExactlyHalfTheWidthIsSafeAndJustBeyondFalls) {
    StartRun();
    // The planes must not drift between placing the player and the landing check, or the offset
    // would not be the one asked for.
    game().freezeAllMovement = true;
    // Puts the plane's centre at x 0 and the player at a multiple of the half width, then ends the
    // hop by hand. With a plane 3 wide, offset 1.0 stands at 1.5, exactly on the edge, and 1.02 at
    // 1.53, just past it.
    auto landOn = [&](float offset) {
        PlaneController& plane = *Planes(row(0)).front();
        plane.transform().SetPosition({0, 0, z(0)});
        float half = plane.transform().lossyScale().x / 2;
        // The earlier landing may have tied the player to a plane, so it is detached before it is
        // placed in world coordinates.
        player().transform().SetParent(nullptr, true);
        player().transform().SetPosition({half * offset, 0, z(0)});
        player().isTouched = true;
        player().OnAnimationEnd();
    };
    int before = ScoreManager::Instance()->Score();
    landOn(1.0f);
    EXPECT_FALSE(player().IsDead);
    EXPECT_GT(ScoreManager::Instance()->Score(), before);
    landOn(1.02f);
    EXPECT_TRUE(player().IsDead);
    // The two waits, 0.4 s and then 0.6 s in all, lie on either side of the half second delay.
    Seconds(0.4f);
    EXPECT_EQ(game().gameState(), GameState::Playing);  // the fall is announced 0.5 s later
    Seconds(0.2f);
    EXPECT_EQ(game().gameState(), GameState::GameOver);
}

TEST_F(FlowTest, AFallEndsTheRunAndTheBodyIsFrozenOnceBelowTheField) {
    StartRun();
    EmptyTheRowAhead();
    Tap();
    Seconds(1);
    EXPECT_EQ(game().gameState(), GameState::GameOver);
    Rigidbody& body = *player().rigidBody;
    // Bounded to 240 frames, 4 seconds, so a body that never freezes fails the assertion below
    // instead of hanging the test.
    for (int i = 0; i < 240 && !player().bLandDirty; ++i) Frame();
    ASSERT_TRUE(player().bLandDirty);
    float frozenAt = player().transform().position().y;
    // The body stops in the first frame that finds it at -18 or lower, so it may overshoot a
    // little, but by less than one unit.
    EXPECT_LE(frozenAt, -18);
    EXPECT_GT(frozenAt, -19);
    EXPECT_TRUE(body.isKinematic());
    Seconds(1);
    EXPECT_FLOAT_EQ(player().transform().position().y, frozenAt);
}

TEST_F(FlowTest, DamageAndFallFreezeTheFieldForTwoSecondsButOutOfViewDoesNot) {
    struct Case {
        DeathType type;
        bool freezes;
    };
    for (Case c : {Case{DeathType::Damage, true}, Case{DeathType::Fall, true}, Case{DeathType::OutOfView, false}}) {
        // The previous death has had time to end the run, so each case puts the state back to
        // Playing first.
        game().SetGameState(GameState::Playing);
        player().Die(c.type);
        Frame();
        EXPECT_EQ(game().freezeAllMovement, c.freezes) << DeathTypeName(c.type);
        Seconds(2.1f);
        EXPECT_FALSE(game().freezeAllMovement) << DeathTypeName(c.type);
    }
}

// The margin scales with the width: 300 of 1440 becomes 150 of 720. A point exactly on the margin
// counts as out, while one half a unit inside it does not. The check is static and needs no scene.
TEST(OutOfView, MarginIs300Of1440OfTheWidthOnEitherSide) {
    struct Case {
        float width, x;
        bool out;
    };
    for (Case c : {Case{1440, 1440 + 300, true}, Case{1440, 1440 + 299.5f, false}, Case{1440, -300, true},
                   Case{1440, -299.5f, false}, Case{720, 720 + 150, true}, Case{720, 720 + 149.5f, false},
                   Case{720, 360, false}})
        EXPECT_EQ(PlayerInvisibleDetector::IsOutOfView(c.x, c.width), c.out) << c.width << " " << c.x;
}

TEST_F(FlowTest, TheCameraKeepsOneJumpOfSlackThenCloses) {
    StartRun();
    Transform& cam = GameObject::FindWithTag("MainCamera")->transform();
    Transform& p = player().transform();
    p.SetParent(nullptr, true);
    float camZ = cam.position().z;
    float startZ = p.position().z;
    // Just under one jump of 3 units, so the camera must not have moved even after a full second.
    p.SetPosition({0, 0, startZ + 2.9f});
    Seconds(1);
    EXPECT_FLOAT_EQ(cam.position().z, camZ);
    p.SetPosition({0, 0, startZ + 5});
    Frame();
    // The player is now 5 ahead, 2 more than the slack. One frame's movement times 60 gives the
    // speed per second, so the camera should have moved about 2 / 60 = 0.033 units.
    float speed = (cam.position().z - camZ) * 60;
    EXPECT_NEAR(speed, 2.0f, 0.3f);  // the excess distance per second
}

TEST_F(FlowTest, AContinueRestartsAtTheLastRetiredRow) {
    StartRun();
    // Moves 3, 4 and 5 each retire a row, which brings the front row from 3 to 12. The tap below
    // brings it to 15, so the last retired row stood at 12, one jump behind the front.
    for (int move = 1; move <= 5; ++move) {
        player().count = move;
        game().UpdateSpawner(false);
    }
    StandOverNothing();
    Tap();  // this move retires one more row
    Seconds(1);
    ASSERT_EQ(game().gameState(), GameState::GameOver);
    float lastRetiredZ = z(0) - game().jumpDistance;
    game().StartGame(true, true);
    EXPECT_FLOAT_EQ(player().transform().position().z, lastRetiredZ);
    // The player starts 15 units up with input locked, and gets input back once it has dropped
    // onto the platform, which was moved to the same z.
    EXPECT_FLOAT_EQ(player().transform().position().y, 15);
    EXPECT_TRUE(player().touchDisable);
    FirstPlaneController& platform = *game().firstPlane->GetComponent<FirstPlaneController>();
    EXPECT_FLOAT_EQ(platform.initialPos.z, lastRetiredZ);
    Seconds(3);
    EXPECT_FALSE(player().touchDisable);
    EXPECT_NEAR(player().transform().position().y, 0, 0.1f);  // dropped onto the platform
}

TEST_F(FlowTest, RestartReloadsTheSceneOnTheNextFrameAndKeepsClassWideCounts) {
    game().GameOver();
    int games = GameManager::GameCount();
    // The reference turns false when its object is destroyed, which shows that the old manager
    // went with its scene. The count is read before the restart, to be compared with what the new
    // manager reports.
    Ref<GameManager> before(game());
    game().RestartGame(0);
    Frame();  // the zero wait lasts until this frame, which asks for the load at its end
    EXPECT_FALSE(before);
    ASSERT_NE(GameObject::FindWithTag("GameManager"), nullptr);
    EXPECT_EQ(game().gameState(), GameState::Prepare);
    EXPECT_EQ(GameManager::GameCount(), games);
}
