// How the end of a run reaches the player, in the real scene: the game-over
// screen says what ended it, the death shows an effect that is over before that
// screen comes, and a map the run opened is announced over everything else the
// run's end brought up, while the next-map row stops asking for a score the run has.

#include <memory>
#include <string>

#include "FieldHelpers.h"
#include "MainSceneFixture.h"
#include "flow/Bot.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Text.h"
#include "player/BulletManager.h"
#include "player/DeathEffect.h"
#include "ui/AdDisplayer.h"
#include "world/MapInfo.h"

using namespace zorvik;
using namespace zorvik::test;

namespace {

class RunEndings : public MainScene {
protected:
    DeathEffect& effect() { return *player().deathEffect; }
    // Frames until the game-over menu is up; false after `limit` seconds.
    bool UntilGameOverScreen(float limit = 5) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            if (Shown("GameOverCaption")) return true;
            Frame();
        }
        return false;
    }
    // Whether a finger at the centre of the shown widget `name` reaches it, or
    // something else lies over it.
    static bool Reachable(std::string_view name) {
        GameObject* go = GameObject::Find(name);
        if (!go) return false;
        std::vector<RaycastResult> hits;
        GraphicRaycaster::RaycastAll(RectTransform::Of(*go)->worldRect().center(), hits);
        return !hits.empty() && hits.front().gameObject->transform().IsChildOf(go->transform());
    }

public:
    // ---- The ways a run ends, each through the part of the game that ends it ----
    void ShotByABullet() {
        Vector3 p = player().transform().position();
        ASSERT_NE(game().bulletManager->SpawnBullet({p.x, p.y + 0.25f, p.z + 2}), nullptr);
    }
    void Dropped(const char* name) {
        GameObject* t = World::Current().FindTemplate(name);
        ASSERT_NE(t, nullptr) << name;
        Instantiate(*t, player().transform().position(), Quaternion::identity());
    }
    void CaughtInATrap() { Dropped(GameContent::kItemTrap); }
    void BurnedByFire() { Dropped("Deco_Fire"); }
    // Every plane of the row ahead sent away, then a hop into the gap.
    void HopsIntoNothing() {
        for (PlaneController* plane : Planes(row(0))) SendAway(*plane);
        Frame();
        Tap();
    }
    void CarriedOffTheRight() { player().transform().SetPosition(player().transform().position() + Vector3{40, 0, 0}); }
    void CarriedOffTheLeft() { player().transform().SetPosition(player().transform().position() + Vector3{-40, 0, 0}); }
    void EndedFromTheMenu() { game().GameOver(); }
};

constexpr std::string_view kCauseLine = "ScreensCanvas/MenuButtons/DeathCause";

struct Ending {
    const char* how;
    void (RunEndings::*end)();
    DeathCause cause;
    const char* text;          // the game-over screen's line; null when it shows none
    const char* effectPart;    // a part of the effect shown just after; null for none
};

const Ending kEndings[] = {
    {"bullet", &RunEndings::ShotByABullet, DeathCause::Bullet, "Hit by a bullet", "DeathFlash"},
    {"trap", &RunEndings::CaughtInATrap, DeathCause::Trap, "Caught in a trap", "DeathHitBurst"},
    {"hazard", &RunEndings::BurnedByFire, DeathCause::Hazard, "Hurt by a hazard", "DeathHitBurst"},
    {"fall", &RunEndings::HopsIntoNothing, DeathCause::Fall, "Fell off the planes", "DeathFallPuff"},
    {"out right", &RunEndings::CarriedOffTheRight, DeathCause::OutOfView, "Carried out of view", "DeathEdgeRight"},
    {"out left", &RunEndings::CarriedOffTheLeft, DeathCause::OutOfView, "Carried out of view", "DeathEdgeLeft"},
    {"menu", &RunEndings::EndedFromTheMenu, DeathCause::None, nullptr, nullptr},
};

}  // namespace

class EachEnding : public RunEndings, public ::testing::WithParamInterface<Ending> {};

TEST_P(EachEnding, ShowsItsEffectThenItsLineOnTheGameOverScreen) {
    const Ending& e = GetParam();
    StartRun();
    player().waitGameMode = false;  // as after the first hop: bullets hurt
    (this->*e.end)();
    // A bullet takes a moment to arrive; the rest end the run at once.
    for (int i = 0; i < 60 && !player().IsDead && game().gameState() == GameState::Playing; ++i) Frame();
    Frames(6);
    EXPECT_EQ(player().deathCause(), e.cause);
    if (e.effectPart) {
        EXPECT_TRUE(effect().IsPlaying());
        EXPECT_TRUE(Shown(e.effectPart));
        // Said over the field at once: the share offer covers the menu when it comes.
        EXPECT_EQ(TextOf("DeathEffectCanvas/DeathCaption"), e.text);
    } else {
        EXPECT_FALSE(effect().IsPlaying());
    }
    ASSERT_TRUE(UntilGameOverScreen());
    EXPECT_FALSE(effect().IsPlaying()) << "the game-over screen came over a running effect";
    if (e.text)
        EXPECT_EQ(TextOf(kCauseLine), e.text);
    else
        EXPECT_FALSE(Shown(kCauseLine));
}

INSTANTIATE_TEST_SUITE_P(RunEndings, EachEnding, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                             std::string name = info.param.how;
                             std::erase(name, ' ');
                             return name;
                         });

TEST_F(RunEndings, TheEdgeBurstStandsInsideTheEdgeTheCharacterLeftBy) {
    Camera& camera = *Camera::main();
    const float w = static_cast<float>(Screen::width());
    Vector3 standing = player().transform().position();
    for (float side : {-40.0f, 40.0f}) {
        bool left = false;
        Vector3 at = DeathEffect::EdgePoint(camera, standing + Vector3{side, 0, 0}, w, 0.07f, left);
        Vector3 screen = camera.WorldToScreenPoint(at);
        EXPECT_EQ(left, side < 0);
        EXPECT_NEAR(screen.x, side < 0 ? 0.07f * w : 0.93f * w, 1.0f);
        EXPECT_NEAR(screen.y, camera.WorldToScreenPoint(standing + Vector3{side, 0, 0}).y, 1.0f);
    }
    // A character still in view keeps its place.
    bool left = false;
    Vector3 at = DeathEffect::EdgePoint(camera, standing, w, 0.07f, left);
    EXPECT_NEAR((at - standing).Magnitude(), 0.0f, 1e-3f);
}

TEST_F(RunEndings, AContinuedRunTellsItsOwnEnd) {
    AdDisplayer::Instance()->watchAdToEarnCoins = false;  // the continue is paid in coins
    StartRun();
    player().waitGameMode = false;
    ShotByABullet();
    ASSERT_TRUE(UntilGameOverScreen());
    ASSERT_EQ(TextOf(kCauseLine), "Hit by a bullet");
    Seconds(0.5f);  // the menu has come up
    // A first game over completes achievements; their popups are read and closed.
    for (int i = 0; i < 10 && Shown("AchieveCompleteUI"); ++i) {
        TapWidget("RewardCanvas/AchieveCompleteUI/Panel/OkButton");
        Seconds(0.3f);
    }
    TapWidget("ContinueButton");
    ASSERT_EQ(game().gameState(), GameState::Playing);
    EXPECT_EQ(player().deathCause(), DeathCause::None);
    EXPECT_FALSE(effect().IsPlaying());
    while (player().touchDisable || !player().isStartJumpReady) Frame();
    CarriedOffTheRight();
    ASSERT_TRUE(UntilGameOverScreen());
    EXPECT_EQ(TextOf(kCauseLine), "Carried out of view");
}

constexpr std::string_view kOpenMapOk = "RewardCanvas/OpenMapUI/Panel/OkButton";

// The bot plays a first run on the first map past the next map's score, then
// stops and is carried away: the game over opens the next map.
TEST_F(RunEndings, AMapOpenedByTheRunIsAnnouncedOverEverythingTheRunsEndShowed) {
    const MapInfo* next = levels().GetMap(MapType::GlassWet);
    const UnlockCondition* condition = levels().GetUnlockCondition(MapType::Glass);
    ASSERT_NE(next, nullptr);
    ASSERT_NE(condition, nullptr);
    const int needed = condition->need_map.score;
    ASSERT_FALSE(AppInfo::Instance()->IsUnLock(MapType::GlassWet));

    StartRun();
    ASSERT_EQ(TextOf("Maptitle"), "Need Score :");
    // Its line goes to the test's output: the bot writes it at the game over.
    engine.AddModuleFirst(std::make_unique<Bot>(1, stdout, needed + 2, true));
    ScoreManager& scores = *ScoreManager::Instance();
    std::string belowText, metText;
    int coins = 0;  // the wallet on the run's last frame
    while (game().gameState() == GameState::Playing) {
        coins = CoinManager::Instance()->Coins();
        Frame();
        if (scores.Score() > 0 && scores.Score() < needed) belowText = TextOf("Maptitle");
        if (scores.Score() >= needed && metText.empty()) metText = TextOf("Maptitle");
    }
    ASSERT_GE(scores.Score(), needed) << "the bot did not reach the next map's score";
    // Paid with the map on the run's last frame, so the save at the run's end keeps both.
    EXPECT_GE(CoinManager::Instance()->Coins(), coins + next->reward_quarn);
    EXPECT_EQ(belowText, "Need Score :");
    EXPECT_EQ(metText, "Score met :");
    EXPECT_EQ(TextOf("ConditionScore").rfind(std::to_string(needed), 0), 0u);

    ASSERT_TRUE(UntilGameOverScreen());
    Seconds(1);  // past the 2 s freeze of a fall or a hit, when the news comes
    EXPECT_TRUE(AppInfo::Instance()->IsUnLock(MapType::GlassWet));
    ASSERT_TRUE(Shown("OpenMapUI"));
    EXPECT_EQ(TextOf("OpenMapText"), "Open <color=yellow>" + next->title + "</color> Map");
    EXPECT_EQ(TextOf("RewardCntText"), "x " + std::to_string(next->reward_quarn));
    EXPECT_GE(CoinManager::Instance()->Coins(), coins + next->reward_quarn);
    // Nothing the game over showed before it (an achievement's popup, the share offer) buries it.
    EXPECT_TRUE(Reachable(kOpenMapOk));
    TapWidget(kOpenMapOk);
    EXPECT_FALSE(Shown("OpenMapUI"));
}

// The view check takes a character in mid-hop too; the hop's landing that follows
// must neither score nor end the run a second time (two game overs, two sets of
// achievements).
TEST_F(RunEndings, ARunCarriedOutOfViewInMidHopEndsOnce) {
    StartRun();
    player().waitGameMode = false;
    Tap();
    Frame();
    ASSERT_TRUE(player().IsJumping());
    const int gamesBefore = GameManager::GameCount();
    const int scoreBefore = ScoreManager::Instance()->Score();
    player().Die(DeathType::OutOfView);  // as the view check does
    player().Prepare(Vector3::zero());
    Seconds(1.5f);
    EXPECT_EQ(GameManager::GameCount(), gamesBefore + 1);
    EXPECT_EQ(player().deathCause(), DeathCause::OutOfView);
    EXPECT_EQ(ScoreManager::Instance()->Score(), scoreBefore) << "the ended run scored a landing";
    EXPECT_EQ(player().transform().parent(), nullptr) << "the ended run stood on a plane";
}

// A character falling after a hit lands on a trap on the way down: it is not hit again.
TEST_F(RunEndings, ACharacterAlreadyHitIsNotHitAgain) {
    StartRun();
    player().waitGameMode = false;
    ASSERT_TRUE(player().ReciveDamage({0, 0, -10}, DeathCause::Bullet));
    EXPECT_FALSE(player().ReciveDamage({0, 3, -7}, DeathCause::Trap));
    const int gamesBefore = GameManager::GameCount();
    Seconds(1.5f);
    EXPECT_EQ(GameManager::GameCount(), gamesBefore + 1);
    EXPECT_EQ(player().deathCause(), DeathCause::Bullet);
}
