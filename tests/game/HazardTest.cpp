// Hazards in the real scene: bullet volleys and their contacts, the bullet
// pool, traps (still, moving, broken by a shield, escaped with the magnet), and
// the wind of the windy map.

#include <algorithm>
#include <cmath>

#include "MainSceneFixture.h"
#include "flow/Bot.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "player/BulletController.h"
#include "player/BulletManager.h"
#include "player/TrapController.h"
#include "player/Wind.h"
#include "world/MapInfo.h"

using namespace zorvik;
using namespace zorvik::test;

namespace {

// Bullets are pooled as children of the bullet manager, so the helpers tell bullets in play from
// waiting ones by their state and not by their existence.
class Hazards : public MainScene {
protected:
    BulletManager& bullets() { return *game().bulletManager; }
    // The bullets in play, in the order they were fired.
    std::vector<BulletController*> Flying() {
        std::vector<BulletController*> out;
        // Waiting bullets are children too. They are inactive or marked retired, and both are left
        // out.
        for (Transform* child : bullets().transform().children())
            if (auto* b = child->gameObject().GetComponent<BulletController>();
                b && child->gameObject().activeSelf() && !b->retired())
                out.push_back(b);
        return out;
    }
    void RetireAll() {
        // Flying returns its own list, so retiring bullets does not disturb the loop.
        for (BulletController* b : Flying()) b->BecomeFreePlane();
    }
    // A bullet 2 units in front of the standing player, at bullet height: it reaches
    // the player within half a second.
    Ref<BulletController> BulletAtPlayer() {
        Vector3 p = player().transform().position();
        BulletController* b = bullets().SpawnBullet({p.x, p.y + 0.25f, p.z + 2});
        EXPECT_NE(b, nullptr);
        // A function that returns a value cannot use ASSERT, so a failed spawn is reported above
        // and an empty reference is returned.
        return b ? Ref<BulletController>(*b) : Ref<BulletController>();
    }
    // Contact is not settled within this call. Callers run a few frames before they look at the
    // player or the dropped object.
    GameObject& DropOnPlayer(const char* name) {
        GameObject* t = World::Current().FindTemplate(name);
        EXPECT_NE(t, nullptr) << name;
        return Instantiate(*t, player().transform().position(), Quaternion::identity());
    }
    int Score() { return ScoreManager::Instance()->Score(); }
    // With the magnet on, a trap laid at the player's feet neither kills nor scores, and
    // is not taken away either.
    void ExpectATrapUnderTheMagnetHarmless() {
        // The buff lasts far longer than the test. The frame after it lets the magnet take hold
        // before the trap appears, and the score is read after that.
        player().AddBuff(ItemType::Magnet, 30);
        Frame();
        const int before = Score();
        Ref<GameObject> trap(DropOnPlayer(GameContent::kItemTrap));
        Frames(3);
        EXPECT_FALSE(player().IsDead);
        EXPECT_TRUE(trap);
        EXPECT_EQ(Score(), before);
    }
};

// ---- Volleys ---------------------------------------------------------------------

TEST_F(Hazards, AVolleyFillsItsTwoNMinusOnePositionsByTheFrequency) {
    // The volley size is n = count + more, which gives 2n - 1 positions 2 units apart: the centre,
    // then n - 1 to the right and n - 1 to the left.
    struct Case {
        int count, more;
        float frequency;
        std::vector<float> xs;  // in firing order
    };
    // Count 7 gives 13 positions out to 12 on each side. Count 1 with 2 more gives n = 3 and 5
    // positions out to 4. A frequency of 1 fills every position, and 0 or a negative one fills
    // none.
    const Case cases[] = {
        {7, 0, 1.0f, {0, 2, 4, 6, 8, 10, 12, -2, -4, -6, -8, -10, -12}},
        {1, 2, 1.0f, {0, 2, 4, -2, -4}},
        {1, 0, 1.0f, {0}},
        {7, 0, 0.0f, {}},
        {7, 0, -0.5f, {}},
    };
    for (const Case& c : cases) {
        // Bullets left over from the previous case would be counted with the new volley.
        RetireAll();
        bullets().moreBulletCount = c.more;
        bullets().Fire(200, c.count, c.frequency);
        std::vector<BulletController*> fired = Flying();
        // A wrong count stops the test here, before the positions are compared.
        ASSERT_EQ(fired.size(), c.xs.size()) << "count " << c.count << " frequency " << c.frequency;
        std::vector<float> xs;
        for (BulletController* b : fired) {
            Vector3 p = b->transform().position();
            EXPECT_FLOAT_EQ(p.y, 0.25f);
            EXPECT_FLOAT_EQ(p.z, 200);
            EXPECT_FLOAT_EQ(b->speed, 5);
            xs.push_back(p.x);
        }
        std::vector<float> want = c.xs;
        // Both lists are sorted, so the comparison is about which positions were filled and not
        // about the order in which they were.
        std::sort(xs.begin(), xs.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(xs, want);
    }
    bullets().moreBulletCount = 0;
}

TEST_F(Hazards, AHalfFrequencyFillsAboutHalfThePositions) {
    // With 40 volleys of 13 positions the expected count is 260, with a standard deviation of
    // sqrt(520 * 0.25), about 11.4. The limits lie 52 away on each side, more than four
    // deviations, so a fair draw hardly ever fails.
    int fired = 0;
    for (int i = 0; i < 40; ++i) {
        RetireAll();
        bullets().Fire(200, 7, 0.5f);
        fired += static_cast<int>(Flying().size());
    }
    // 520 positions in all: well inside [0.4, 0.6] of them for a fair draw.
    EXPECT_GT(fired, 208);
    EXPECT_LT(fired, 312);
}

TEST_F(Hazards, ARowAddedByATapFiresAVolleyWhereTheNextRightRowWillStand) {
    StartRun();
    // The first level fires nothing; with every position filled a volley is certain.
    const_cast<LevelInfo*>(game().GetCurrentLevelInfo())->level.bulletFrequency = 1;
    AppInfo::Instance()->GameMaster = true;  // no fall while the taps add rows
    // Three taps, because rows are added from the third forward move on. The inner loop waits
    // until each hop is over, so that the next tap is taken as a new move.
    for (int tap = 0; tap < 3; ++tap) {
        Tap();
        Frame();
        while (player().isTouched) Frame();
    }
    AppInfo::Instance()->GameMaster = false;
    std::vector<BulletController*> fired = Flying();
    ASSERT_FALSE(fired.empty());
    // Every volley has an odd number of bullets when all positions are filled, so two volleys
    // together would give an even number.
    EXPECT_EQ(fired.size() % 2, 1u);  // 2n - 1 of a single volley
    float z = game().randomRightPosition.z;
    // The start position is compared because the bullets have already flown some way by now.
    for (BulletController* b : fired) EXPECT_NEAR(b->startPosition.z, z, 1e-3f);
}

// ---- Flight and the pool ------------------------------------------------------------

TEST_F(Hazards, ABulletFliesTowardsThePlayerAndIsKeptForTheNextVolleyAfterFiftyUnits) {
    // Read before the spawn takes a bullet from the pool, so the same number must be back once
    // that bullet has retired.
    std::size_t waiting = bullets().freeCount();
    BulletController* b = bullets().SpawnBullet({0, 0.25f, 300});
    ASSERT_NE(b, nullptr);
    Ref<BulletController> first(*b);
    // 60 frames are one second, and at speed 5 the bullet goes from 300 to 295.
    Frames(60);
    EXPECT_NEAR(first->transform().position().z, 300 - 5.0f, 0.2f);
    // 9.8 s of flight in all make 49 units, so the bullet is still in play. The next 0.4 s bring
    // it to 51, past the limit of 50.
    Seconds(8.8f);
    EXPECT_FALSE(first->retired());
    Seconds(0.4f);
    ASSERT_TRUE(first);  // hidden and kept, not destroyed
    EXPECT_TRUE(first->retired());
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_EQ(bullets().freeCount(), waiting);

    // The count of copies made must stay the same: the next spawn wakes the bullet that has just
    // retired.
    std::uint64_t made = World::Current().instantiateCount();
    BulletController* again = bullets().SpawnBullet({4, 0.25f, 280});
    EXPECT_EQ(again, first.Get());
    EXPECT_EQ(World::Current().instantiateCount(), made);
    EXPECT_EQ(bullets().freeCount(), waiting - 1);
    EXPECT_TRUE(again->gameObject().activeSelf());
    // The start position must be renewed on waking. Measured from the old 300, the bullet would
    // have 20 of its 50 units used up before it moved.
    EXPECT_EQ(again->startPosition.z, 280);
    Frames(60);
    EXPECT_NEAR(again->transform().position().z, 275, 0.2f);
    EXPECT_FLOAT_EQ(again->transform().position().x, 4);
}

TEST_F(Hazards, FrozenBulletsStandStillButStillGoFiftyUnitsFromTheirStart) {
    // Two bullets, so that the distance limit can be tried on one while the other shows that
    // merely being frozen retires nothing.
    BulletController* near = bullets().SpawnBullet({0, 0.25f, 300});
    BulletController* far = bullets().SpawnBullet({2, 0.25f, 300});
    Frame();
    game().freezeAllMovement = true;
    Vector3 held = near->transform().position();
    // Unfrozen, the bullet would fly 10 units in this time.
    Seconds(2);
    EXPECT_EQ(near->transform().position(), held);
    EXPECT_FALSE(near->retired());
    // Carried fifty units while the field stands (a row pushed back takes its things along).
    far->transform().SetPosition({2, 0.25f, far->startPosition.z - 50});
    // The distance is judged from where the bullet is and not from how long it has flown, so the
    // check works in a frozen field as well.
    Frame();
    EXPECT_TRUE(far->retired());
    EXPECT_FALSE(near->retired());
    game().freezeAllMovement = false;
    Frames(10);
    EXPECT_LT(near->transform().position().z, held.z);
}

TEST_F(Hazards, TheSceneStartsWithBulletsWaitingSoTheFirstVolleysMakeNothing) {
    // 13 is the largest volley of count 7: 2 * 7 - 1.
    ASSERT_GE(bullets().freeCount(), 13u);
    std::uint64_t made = World::Current().instantiateCount();
    bullets().Fire(200, 7, 1);
    EXPECT_EQ(Flying().size(), 13u);
    EXPECT_EQ(World::Current().instantiateCount(), made);
}

// ---- Contact -----------------------------------------------------------------------

TEST_F(Hazards, BeforeTheFirstTapABulletPassesHarmlesslyAndScoresNothing) {
    StartRun();
    ASSERT_TRUE(player().waitGameMode);
    int before = Score();
    Ref<BulletController> b = BulletAtPlayer();
    // The bullet needs about 0.4 s to reach the player and flies at most 4 units in this time, far
    // short of the 50 unit limit. So it is the contact that retires it, without a burst or a
    // point.
    Seconds(0.8f);
    EXPECT_TRUE(b->retired());
    EXPECT_FALSE(player().IsDead);
    EXPECT_EQ(Score(), before);
    EXPECT_EQ(GameObject::Find(GameContent::kBulletHit), nullptr);
}

TEST_F(Hazards, AShieldOrTheDeveloperFlagAbsorbsABulletForOnePoint) {
    StartRun();
    player().waitGameMode = false;  // as after the first tap
    // The first pass relies on the shield alone, the second on the developer flag alone.
    for (bool shield : {true, false}) {
        if (shield)
            player().AddBuff(ItemType::Shield, 30);
        else
            AppInfo::Instance()->GameMaster = true;
        // Lets the buff take hold before the score is read and the bullet is fired.
        Frames(1);
        int before = Score();
        Ref<BulletController> b = BulletAtPlayer();
        Seconds(0.8f);
        EXPECT_TRUE(b->retired()) << "shield " << shield;
        EXPECT_FALSE(player().IsDead) << "shield " << shield;
        EXPECT_EQ(Score(), before + 1) << "shield " << shield;
        // Both protections are taken off again, so that the second pass cannot succeed because of
        // the first pass's shield.
        AppInfo::Instance()->GameMaster = false;
        player().DeleteAllBuff();
        Frames(1);
    }
}

TEST_F(Hazards, AnUnshieldedPlayerIsHitBurstsAndDiesByDamage) {
    StartRun();
    // The listener is a lambda turned into a plain function pointer by the +, so it can capture
    // nothing, and the variable it writes must be static. It starts with a value other than the
    // expected one, so an event that never came would be noticed.
    static DeathType death = DeathType::OutOfView;
    PlayerController::PlayerDied.Add(+[](DeathType t) { death = t; });
    player().waitGameMode = false;
    int before = Score();
    Ref<BulletController> b = BulletAtPlayer();
    while (!player().IsDead && !b->retired()) Frame();
    EXPECT_TRUE(b->retired());
    EXPECT_TRUE(player().IsDead);
    EXPECT_NE(GameObject::Find(GameContent::kBulletHit), nullptr);
    EXPECT_EQ(Score(), before);
    // Death is announced half a second after it happens, so the type arrives only within this
    // wait.
    Seconds(0.6f);
    EXPECT_EQ(death, DeathType::Damage);
    // Takes the listener off the class-wide event, which outlives this scene.
    PlayerController::PlayerDied.Clear();
}

TEST_F(Hazards, AnUpJumpLetsTheBulletPassUnderneath) {
    StartRun();
    player().waitGameMode = false;
    Vector3 p = player().transform().position();
    // It reaches the player after about half a second, when the hop is near its top (4 units).
    BulletController* b = bullets().SpawnBullet({p.x, p.y + 0.25f, p.z + 2.5f});
    ASSERT_NE(b, nullptr);
    Ref<BulletController> bullet(*b);
    player().OnKeypadUpJump();
    // In one second the bullet flies 5 units, from 2.5 in front of the player to 2.5 behind. That
    // it is not retired shows that it never touched the player.
    Seconds(1.0f);
    EXPECT_FALSE(player().IsDead);
    EXPECT_FALSE(bullet->retired());
    EXPECT_LT(bullet->transform().position().z, p.z - 1);
}

TEST_F(Hazards, TheBotHopsOverABulletComingDownItsColumn) {
    StartRun();
    player().waitGameMode = false;
    player().count = 1;  // the bot's row limit is reached: it only dodges
    // The bot wants a file to write to. A temporary one takes its output and disappears when it is
    // closed.
    std::FILE* sink = std::tmpfile();
    engine.AddModuleFirst(std::make_unique<Bot>(1, sink, 1));
    Vector3 p = player().transform().position();
    // Six units away at speed 5 means arrival after 1.2 s. The 120 frames below cover 2 s, so the
    // bullet ends about 4 units behind the player.
    Ref<BulletController> bullet(*bullets().SpawnBullet({p.x, p.y + 0.25f, p.z + 6}));
    bool hopped = false;
    for (int f = 0; f < 120; ++f) {
        Frame();
        // The flag is gathered over all frames, because a hop may be over before the loop ends.
        hopped |= player().bInputKeyPad;
    }
    std::fclose(sink);
    EXPECT_TRUE(hopped);
    EXPECT_FALSE(player().IsDead);
    EXPECT_FALSE(bullet->retired());
    EXPECT_LT(bullet->transform().position().z, p.z - 1);
}

// Asks the bot's check directly instead of letting it play. A bullet 2 ahead in the same column
// blocks the flight, while one as far ahead but 3 to the side does not.
TEST_F(Hazards, TheBotDoesNotJumpIntoABulletInItsPath) {
    StartRun();
    player().waitGameMode = false;
    game().freezeAllMovement = true;  // the bullet stands where the flight would meet it
    Vector3 p = player().transform().position();
    bullets().SpawnBullet({p.x, p.y + 0.25f, p.z + 2});
    EXPECT_TRUE(Bot::BulletInFlightPath(game(), player()));
    game().freezeAllMovement = false;
    // The first bullet has to go, or it would still block the path in the second question.
    RetireAll();
    bullets().SpawnBullet({p.x + 3, p.y + 0.25f, p.z + 2});
    EXPECT_FALSE(Bot::BulletInFlightPath(game(), player()));
}

// ---- Traps -------------------------------------------------------------------------

TEST_F(Hazards, HalfTheTrapsMoveAndOnlyTheMovingOnesSwitchTheirCollider) {
    GameObject* t = World::Current().FindTemplate(GameContent::kItemTrap);
    ASSERT_NE(t, nullptr);
    // The copies stand far to the side of the player and 3 apart from each other, so that nothing
    // touches them while they are watched.
    std::vector<Ref<GameObject>> traps;
    for (int i = 0; i < 24; ++i)
        traps.emplace_back(Instantiate(*t, {100.0f + 3 * static_cast<float>(i), 0, 100}, Quaternion::identity()));
    Frame();
    std::vector<bool> moving, everOff(traps.size(), false), onAgain(traps.size(), false);
    // Whether a trap moves can be read from its animator: still traps have it disabled. It is read
    // after one frame, when the traps have made their choice.
    for (auto& trap : traps) moving.push_back(trap->GetComponent<Animator>()->enabled());
    int movers = static_cast<int>(std::count(moving.begin(), moving.end(), true));
    // Of 24 even draws 12 movers are expected, with a deviation of about 2.4. Only 8 or more away
    // from that fails, which is more than three deviations.
    EXPECT_GT(movers, 4);
    EXPECT_LT(movers, 20);
    for (int f = 0; f < 150; ++f) {
        Frame();
        for (std::size_t i = 0; i < traps.size(); ++i) {
            bool on = traps[i]->GetComponent<BoxCollider>()->enabled();
            if (!on) everOff[i] = true;
            // Counts only if the collider was off before, so a collider that was simply on from
            // the start does not pass as switched back.
            if (on && everOff[i]) onAgain[i] = true;
        }
    }
    for (std::size_t i = 0; i < traps.size(); ++i) {
        // The equality works both ways: a mover must have switched off and on again, and a still
        // trap must never have switched off.
        EXPECT_EQ(everOff[i], moving[i]) << "trap " << i;
        EXPECT_EQ(onAgain[i], moving[i]) << "trap " << i;
    }
}

TEST_F(Hazards, AShieldBreaksATrapForOnePointWithItsBurst) {
    StartRun();
    player().AddBuff(ItemType::Shield, 30);
    Frames(1);
    int before = Score();
    Ref<GameObject> trap(DropOnPlayer(GameContent::kItemTrap));
    Frames(3);
    // The trap is destroyed here, unlike under the magnet, where it stays.
    EXPECT_FALSE(trap);
    EXPECT_FALSE(player().IsDead);
    EXPECT_EQ(Score(), before + 1);
    EXPECT_NE(GameObject::Find("Burst_Trap"), nullptr);
}

// Stands the player on a safe plane of the first row with the field frozen, as
// after a landing, and lays a trap at its feet.
class TrapEscape : public Hazards {
protected:
    // Takes the first plane of the row that is active, carries nothing harmful and lies within 6
    // units of the centre. The field is frozen first, so the plane stays under the player.
    void StandOnASafePlane() {
        StartRun();
        game().freezeAllMovement = true;
        for (PlaneController* pc : Planes(row(0))) {
            if (!pc->gameObject().activeInHierarchy() || PlayerController::CheckDamage(pc->gameObject())) continue;
            Vector3 at = pc->transform().position();
            if (std::abs(at.x) > 6) continue;
            player().transform().SetPosition(at);
            return;
        }
        // FAIL leaves this helper only, and the calling test goes on after it.
        FAIL() << "no safe plane in the first row";
    }
};

TEST_F(TrapEscape, WithTheMagnetAndASafePlaneInReachATrapDoesNoHarm) {
    StandOnASafePlane();
    ExpectATrapUnderTheMagnetHarmless();
}

// The counterpart of the test above: the same stand and the same trap, with only the magnet
// missing. The trap kills and is not used up.
TEST_F(TrapEscape, WithoutTheMagnetTheSameTrapKills) {
    StandOnASafePlane();
    Ref<GameObject> trap(DropOnPlayer(GameContent::kItemTrap));
    Frames(3);
    EXPECT_TRUE(player().IsDead);
    EXPECT_TRUE(trap);
}

TEST_F(Hazards, WithTheMagnetButNoPlaneInReachATrapIsIgnored) {
    StartRun();
    // On the start platform: no row overlaps the magnet's boxes.
    ExpectATrapUnderTheMagnetHarmless();
}

// ---- Wind --------------------------------------------------------------------------

TEST_F(Hazards, TheWindyMapsSceneryGustsAtIntervalsOfNoMoreThanNineteenSeconds) {
    const MapInfo* windy = nullptr;
    for (const MapInfo& m : GameContent::catalogue())
        if (m.type == MapType::GlassWind) windy = &m;
    ASSERT_NE(windy, nullptr);
    // The map has a normal and a flipped scenery, and both must carry a wind with a sound. The
    // templates themselves are checked, before any copy is made.
    for (const std::string* name : {&windy->environmentPrefabs, &windy->environmentFlipPrefabs}) {
        GameObject* tpl = World::Current().FindTemplate(*name);
        ASSERT_NE(tpl, nullptr) << *name;
        Transform* wind = tpl->transform().Find("Wind");
        ASSERT_NE(wind, nullptr) << *name;
        ASSERT_NE(wind->gameObject().GetComponent<Wind>(), nullptr);
        ASSERT_TRUE(wind->gameObject().GetComponent<AudioSource>()->clip) << *name;
    }
    GameObject& scenery = Instantiate(*World::Current().FindTemplate(windy->environmentPrefabs));
    AudioSource& source = *scenery.transform().Find("Wind")->gameObject().GetComponent<AudioSource>();
    std::vector<double> starts;
    float lastTime = -1;
    for (int f = 0; f < 90 * 60; ++f) {
        Frame();
        // -1 stands for silence, so that one number tells both whether the sound plays and how far
        // it has got.
        float t = source.isPlaying() ? source.time() : -1;
        // A gust starts when sound follows silence, or when the playing time jumps back. The
        // second case catches a gust that follows the last one without a silent frame between
        // them.
        if (t >= 0 && (lastTime < 0 || t < lastTime)) starts.push_back(Time::time());
        lastTime = t;
    }
    // In 90 seconds with at most 19 between starts, four must come even at the slowest pace: at
    // 19, 38, 57 and 76. The extra 0.1 in the limits below allows for frame steps.
    ASSERT_GE(starts.size(), 4u);
    EXPECT_LE(starts.front(), 19.1);
    for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_LE(starts[i] - starts[i - 1], 19.1) << "gust " << i;
    // Not every gust right after the last: the waits are drawn.
    double longest = 0;
    for (std::size_t i = 1; i < starts.size(); ++i) longest = std::max(longest, starts[i] - starts[i - 1]);
    EXPECT_GT(longest, 3.0);
}

}  // namespace
