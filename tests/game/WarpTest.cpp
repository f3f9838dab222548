// Warps in the real scene: a warp item on the plane the player jumps onto moves it
// one row further, onto the nearest safe plane the detection box has seen.

#include <cmath>

#include "FieldHelpers.h"
#include "MainSceneFixture.h"
#include "flow/Bot.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "player/Buff.h"
#include "player/PlaneDetect.h"
#include "player/WarpController.h"
#include "world/Deco.h"
#include "world/DecoController.h"
#include "world/ItemController.h"
#include "world/ItemManager.h"

using namespace zorvik;
using namespace zorvik::test;

namespace {

struct DeathLog {
    static inline std::vector<DeathType> deaths;
    static void Record(DeathType t) { deaths.push_back(t); }
};

// One plane of the row after the warp's, as a test lays it out.
struct Target {
    float x;        // across the detection box, which lies to the player's left (right when mirrored)
    bool trap;      // a trap lies on it
    Vector3 scale;  // the plane's local scale
};

class WarpTest : public MainScene {
protected:
    void SetUp() override {
        DeathLog::deaths.clear();
        PlayerController::PlayerDied.Add(&DeathLog::Record);
        MainScene::SetUp();
    }
    void TearDown() override {
        PlayerController::PlayerDied.Remove(&DeathLog::Record);
        MainScene::TearDown();
    }

    float z(std::size_t rowIndex) { return game().SpawnerLists.at(rowIndex)->transform().position().z; }
    float NewestZ() { return game().SpawnerLists.back()->transform().position().z; }
    // +1 normally, -1 when the view is mirrored; the detection box follows it.
    float Flip() { return game().CameraPivot->transform().localScale().x; }

    // Stops the field. Row 0 keeps one bare plane, `landing`, lying so that the jump
    // from the start platform comes down on its warp item (or `offset` beside it);
    // row 1 keeps only the bare planes `next`, laid out across the detection box.
    void Arrange(const std::vector<Target>& next, float offset = 0) {
        game().freezeAllMovement = true;
        std::vector<PlaneController*> first = Planes(row(0)), second = Planes(row(1));
        ASSERT_FALSE(first.empty());
        ASSERT_GE(second.size(), next.size());
        landing = first.front();
        for (std::size_t i = 1; i < first.size(); ++i) SendAway(*first[i]);
        Bare(*landing);
        warp = &Put(*landing, ItemType::Warp);
        ASSERT_NE(dynamic_cast<WarpController*>(warp), nullptr);
        float px = player().transform().position().x;
        float itemOffset = warp->transform().position().x - landing->transform().position().x;
        landing->transform().SetPosition({px - itemOffset + offset, landing->transform().position().y, z(0)});
        targets.clear();
        for (std::size_t i = 0; i < second.size(); ++i) {
            PlaneController& p = *second[i];
            if (i >= next.size()) {
                SendAway(p);
                continue;
            }
            Bare(p);
            if (next[i].trap) Put(p, ItemType::Trap);
            p.transform().SetLocalScale(next[i].scale);
            p.transform().SetPosition({Flip() * next[i].x, p.transform().position().y, z(1)});
            targets.push_back(&p);
        }
        Frame();  // the planes sent away retire
    }

    // Runs frames until the player stands still again after a warp, or dies.
    void RunUntilWarpEnds() {
        bool warped = false;
        for (int i = 0; i < 180; ++i) {
            Frame();
            warped = warped || player().IsWarp();
            if (warped && !player().IsWarp()) return;
            if (!DeathLog::deaths.empty()) return;
        }
        ADD_FAILURE() << "the warp never ended";
    }

    PlaneController* landing = nullptr;
    ItemController* warp = nullptr;
    std::vector<PlaneController*> targets;
};

}  // namespace

// ---- Where a warp lands -------------------------------------------------------------

struct LandingCase {
    const char* name;
    Target near;
    Target far;
    bool landsOnNear;
};

void PrintTo(const LandingCase& c, std::ostream* os) { *os << c.name; }

class WarpLanding : public WarpTest, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(WarpLanding, OnTheNearestSafePlaneAtTheStartingSizeScoredByItsTypeLikeATap) {
    const LandingCase& c = GetParam();
    StartRun();
    Arrange({c.near, c.far});
    // One move already made, so this warp's move is the first to add a row.
    player().count = 1;
    Vector3 size = player().transform().lossyScale();
    int score = ScoreManager::Instance()->Score();
    float newest = NewestZ();
    float landingZ = z(0);

    Tap();
    RunUntilWarpEnds();

    ASSERT_TRUE(DeathLog::deaths.empty());
    PlaneController& expected = *targets.at(c.landsOnNear ? 0 : 1);
    EXPECT_EQ(player().transform().parent(), &expected.transform());
    EXPECT_NEAR(player().transform().position().x, expected.transform().position().x, 1e-4);
    EXPECT_NEAR(player().transform().position().z, landingZ + game().jumpDistance, 1e-4);
    // The tap and the warp are one move each; the warp added a row as a tap would.
    EXPECT_EQ(player().count, 3);
    EXPECT_FLOAT_EQ(NewestZ(), newest + game().jumpDistance);
    EXPECT_EQ(ScoreManager::Instance()->Score(), score + LandingScore(landing->type) + LandingScore(expected.type));
    Vector3 after = player().transform().lossyScale();
    EXPECT_NEAR(after.x, size.x, 1e-4);
    EXPECT_NEAR(after.y, size.y, 1e-4);
    EXPECT_NEAR(after.z, size.z, 1e-4);
    EXPECT_FALSE(player().bWarp);
    EXPECT_TRUE(player().pendingWarpPlans.empty());
    EXPECT_FALSE(player().DetectPlaneObj->GetComponent<BoxCollider>()->enabled());
    // The box moved on with the player: one row ahead of the row it now stands on.
    EXPECT_FLOAT_EQ(player().DetectPlaneObj->transform().position().z, landingZ + game().jumpDistance);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WarpLanding,
    ::testing::Values(
        LandingCase{"BothSafe", {-2.5f, false, {3, 1, 1}}, {-5.5f, false, {2, 1, 1}}, true},
        LandingCase{"NearestCarriesATrap", {-2.5f, true, {4, 1, 1}}, {-5.5f, false, {2, 1, 1}}, false},
        LandingCase{"AllCarryTraps", {-2.5f, true, {2, 1, 1}}, {-5.5f, true, {4, 1, 1}}, true},
        LandingCase{"AnOddlyScaledPlane", {-2.0f, false, {2.5f, 1.6f, 0.7f}}, {-6.0f, false, {3, 1, 1}}, true}),
    [](const ::testing::TestParamInfo<LandingCase>& info) { return std::string(info.param.name); });

TEST_F(WarpTest, WithNothingInTheBoxTheWarpEndsInAFall) {
    StartRun();
    Arrange({});
    Tap();
    RunUntilWarpEnds();
    ASSERT_EQ(DeathLog::deaths.size(), 1u);
    EXPECT_EQ(DeathLog::deaths[0], DeathType::Fall);
    EXPECT_FALSE(player().rigidBody->isKinematic());
    EXPECT_FALSE(player().IsWarp());
    Seconds(0.2f);
    EXPECT_EQ(game().gameState(), GameState::GameOver);
}

// ---- The queue and the taps -----------------------------------------------------------

TEST_F(WarpTest, TheSameWarpTouchedTwiceQueuesOnceAndIsNeverTaken) {
    StartRun();
    Arrange({{-2.5f, false, {3, 1, 1}}});
    Tap();
    for (int i = 0; i < 60 && player().pendingWarpPlans.empty(); ++i) Frame();
    ASSERT_EQ(player().pendingWarpPlans.size(), 1u);
    // Touched again, as a contact that ends and starts again would.
    EXPECT_TRUE(warp->OnPreProcess(*player().CharacterCollider));
    EXPECT_EQ(player().pendingWarpPlans.size(), 1u);
    Ref<GameObject> item(warp->gameObject());
    RunUntilWarpEnds();
    Seconds(1);
    // One warp ran: a second one would have moved the player again, or let it fall.
    EXPECT_TRUE(DeathLog::deaths.empty());
    EXPECT_EQ(player().count, 2);
    EXPECT_EQ(player().transform().parent(), &targets[0]->transform());
    EXPECT_TRUE(item);
}

TEST_F(WarpTest, TapsAreRefusedWhileAWarpIsPendingOrRunning) {
    StartRun();
    Arrange({{-2.5f, false, {3, 1, 1}}});
    Tap();
    Frame();
    for (int i = 0; i < 60 && player().isTouched; ++i) Frame();
    ASSERT_TRUE(player().IsWarp());
    int frames = 0;
    while (player().IsWarp() && frames++ < 120) {
        Tap();
        Frame();
        EXPECT_FALSE(player().isTouched);
    }
    EXPECT_EQ(player().count, 2);  // the tap onto the warp, and the warp
    EXPECT_EQ(player().transform().parent(), &targets[0]->transform());
}

TEST_F(WarpTest, LandingBesideAnUntouchedWarpSwitchesItOff) {
    StartRun();
    Arrange({{-2.5f, false, {3, 1, 1}}}, 0.8f);
    Tap();
    Frame();
    for (int i = 0; i < 60 && player().isTouched; ++i) Frame();
    ASSERT_TRUE(DeathLog::deaths.empty());
    EXPECT_EQ(player().transform().parent(), &landing->transform());
    EXPECT_FALSE(player().IsWarp());
    EXPECT_FALSE(warp->GetComponent<BoxCollider>()->enabled());
    // Walking onto it now does nothing: the player stays where it landed.
    player().transform().SetPosition(warp->transform().position());
    Seconds(1);
    EXPECT_FALSE(player().IsWarp());
    EXPECT_EQ(player().count, 1);
}

TEST_F(WarpTest, UnderTheMagnetAWarpSwitchesItsBoxesOffAndHidesTheBuffEffectsUntilItEnds) {
    StartRun();
    Arrange({{-2.5f, false, {3, 1, 1}}});
    player().AddBuff(ItemType::Magnet, 30);
    Frame();
    ASSERT_TRUE(player().HasBuff(BuffType::Magnet));
    Buff* buff = player().GetBuff(BuffType::Magnet);
    ASSERT_TRUE(buff->particleInst);
    Ref<ParticleSystem> effect = buff->particleInst;
    Tap();
    Frame();
    ASSERT_TRUE(player().FirstMagnetCollider->enabled());
    ASSERT_TRUE(player().MagnetCollider->enabled());
    for (int i = 0; i < 60 && !player().bWarp; ++i) Frame();
    ASSERT_TRUE(player().bWarp);
    EXPECT_FALSE(player().FirstMagnetCollider->enabled());
    EXPECT_FALSE(player().MagnetCollider->enabled());
    while (player().bWarp) {
        EXPECT_EQ(effect->transform().localScale(), Vector3::zero());
        Frame();
    }
    EXPECT_EQ(effect->transform().localScale(), Vector3::one());
    EXPECT_EQ(player().transform().parent(), &targets[0]->transform());
    // The next tap brings the boxes back while the magnet lasts.
    Frames(20);
    Tap();
    Frame();
    EXPECT_TRUE(player().isTouched);
    EXPECT_TRUE(player().FirstMagnetCollider->enabled());
    EXPECT_TRUE(player().MagnetCollider->enabled());
}

// ---- The bot ------------------------------------------------------------------------

TEST_F(WarpTest, TheBotSeesAWarpOnItsWayAndOneThatComesByInTime) {
    StartRun();
    Arrange({{-2.5f, false, {3, 1, 1}}});
    PlaneController& a = *landing;
    float px = player().transform().position().x;
    float itemOffset = warp->transform().position().x - a.transform().position().x;
    float flight = player().JumpLength();
    struct Case {
        const char* name;
        float gap;    // the item's x minus the player's at a landing now
        float speed;  // along +x
        bool on;      // the item's trigger is on
        bool comes;   // expected: a warp comes by within the horizon
        bool now;     // expected: a jump now takes it
    };
    const Case cases[] = {
        {"lined up", 0, 0, true, true, true},
        {"just within reach", 0.3f, 0, true, true, true},
        {"beside, still", 1.0f, 0, true, false, false},
        {"coming from the left", -2.0f, 3, true, true, false},
        {"going away to the left", -2.0f, -3, true, false, false},
        {"too far to come in time", 6.0f, -2, true, false, false},
        {"switched off", 0, 0, false, false, false},
    };
    for (const Case& c : cases) {
        a.stopMoving = c.speed == 0;
        a.speed = std::abs(c.speed);
        a.dir = {c.speed < 0 ? -1.0f : 1.0f, 0, 0};
        float v = c.speed;
        // Placed so that after the flight the item lies `gap` from the player.
        float x = px + c.gap - v * flight - itemOffset;
        a.transform().SetPosition({x, a.transform().position().y, a.transform().position().z});
        warp->GetComponent<BoxCollider>()->SetEnabled(c.on);
        float t = Bot::SecondsToWarp(game(), player(), 1.0f);
        EXPECT_EQ(t >= 0, c.comes) << c.name << " t=" << t;
        EXPECT_EQ(t == 0, c.now) << c.name << " t=" << t;
    }
}

// Runs after the bot in each frame and counts the taps it made while a warp was on.
class TapWatch final : public EngineModule {
public:
    explicit TapWatch(PlayerController& p) : player_(p) {}
    void BeginFrame() override {
        if (player_->IsWarp() && Input::GetMouseButtonDown(0)) ++tapsDuringWarp;
    }
    int tapsDuringWarp = 0;

private:
    Ref<PlayerController> player_;
};

TEST_F(WarpTest, TheBotTakesAWarpLyingOnItsWayAndNeverTapsWhileItRuns) {
    StartRun();
    Arrange({{-2.5f, false, {3, 1, 1}}});
    engine.AddModuleFirst(std::make_unique<Bot>(1, std::tmpfile()));
    TapWatch& watch = engine.AddModule(std::make_unique<TapWatch>(player()));
    bool sawWarp = false;
    for (int i = 0; i < 600 && (player().count < 2 || player().IsWarp()); ++i) {
        Frame();
        sawWarp = sawWarp || player().IsWarp();
    }
    ASSERT_TRUE(sawWarp);
    EXPECT_EQ(player().count, 2);
    EXPECT_EQ(player().transform().parent(), &targets[0]->transform());
    EXPECT_TRUE(DeathLog::deaths.empty());
    EXPECT_EQ(watch.tapsDuringWarp, 0);
}

// ---- A warp and the end of a run ------------------------------------------------------

TEST_F(WarpTest, APlayerHitWhileWarpingIsNeitherMovedOnNorScoredAndKeepsItsSize) {
    StartRun();
    Arrange({{-2.5f, false, {3, 1, 1}}});
    Vector3 size = player().transform().lossyScale();
    Tap();
    for (int i = 0; i < 120 && !player().bWarp; ++i) Frame();
    ASSERT_TRUE(player().bWarp) << "the warp started";
    int score = ScoreManager::Instance()->Score();
    int count = player().count;
    // A bullet's hit halfway through the shrink.
    ASSERT_TRUE(player().ReciveDamage({0, 0, -10}));
    Seconds(1.5f);
    ASSERT_EQ(DeathLog::deaths, std::vector<DeathType>{DeathType::Damage});
    EXPECT_NE(player().transform().parent(), &targets.at(0)->transform()) << "a dead player stays dead";
    EXPECT_EQ(ScoreManager::Instance()->Score(), score);
    EXPECT_EQ(player().count, count);
    EXPECT_FALSE(player().IsWarp());
    Vector3 after = player().transform().lossyScale();
    EXPECT_NEAR(after.x, size.x, 1e-3);
    EXPECT_NEAR(after.y, size.y, 1e-3);
}

TEST_F(WarpTest, APendingWarpDoesNotHoldBackTheOutOfViewCheck) {
    StartRun();
    // A warp queued by a landing that never let go of the jump: the warp can never
    // start, and the plane carries the player away.
    player().Warp(Planes(row(0)).front());
    player().isTouched = true;
    player().transform().SetParent(nullptr, true);
    player().transform().SetPosition({200, 0, player().transform().position().z});
    Frame();
    EXPECT_EQ(DeathLog::deaths, std::vector<DeathType>{DeathType::OutOfView});
    EXPECT_EQ(game().gameState(), GameState::GameOver);
}
