// Buffs in the real scene: granting from items, renewal, expiry, what a hit or
// death takes away, and the shield and magnet at work.

#include "MainSceneFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ParticleSystem.h"
#include "player/Buff.h"
#include "player/BuffManager.h"
#include "player/MagnetController.h"
#include "world/DecoController.h"
#include "world/ItemManager.h"

using namespace zorvik;
using namespace zorvik::test;

namespace {

class Buffs : public MainScene {
protected:
    // Puts a copy of the template on the player, so the item is picked up in play rather than
    // granted directly. That takes effect in later frames, and callers run a few before they
    // check.
    GameObject& DropOnPlayer(const char* name) {
        GameObject* t = World::Current().FindTemplate(name);
        EXPECT_NE(t, nullptr) << name;
        return Instantiate(*t, player().transform().position(), Quaternion::identity());
    }
    // The duration sits on the template's MagnetController for the shield item as well as the
    // magnet.
    float TemplateDuration(const char* name) {
        return World::Current().FindTemplate(name)->GetComponent<MagnetController>()->duration;
    }
    int CountOf(BuffType type) {
        int n = 0;
        // Each comparison adds 0 or 1. Buffs already being destroyed may still be listed, so they
        // are left out.
        for (Buff* b : player().GetAllBuff()) n += b->type == type && !b->gameObject().isBeingDestroyed();
        return n;
    }
};

TEST_F(Buffs, ItemsGrantTheirBuffForTheTemplatesDurationAndBothKindsCoexist) {
    StartRun();
    DropOnPlayer(GameContent::kItemShield);
    DropOnPlayer(GameContent::kItemMagnet);
    Frames(3);
    Buff* shield = player().GetBuff(BuffType::Shield);
    Buff* magnet = player().GetBuff(ItemType::Magnet);
    ASSERT_NE(shield, nullptr);
    ASSERT_NE(magnet, nullptr);
    EXPECT_FLOAT_EQ(shield->Delay, TemplateDuration(GameContent::kItemShield));
    EXPECT_FLOAT_EQ(magnet->Delay, TemplateDuration(GameContent::kItemMagnet));
    ASSERT_TRUE(shield->particleInst);
    EXPECT_TRUE(shield->particleInst->isPlaying());
    // The buff hangs under the player's model object, not under the player itself.
    EXPECT_EQ(&shield->transform().parent()->gameObject(), player().childPlayer.Get());
}

TEST_F(Buffs, ASecondMagnetLeavesOneBuffWhoseCountdownRestarts) {
    StartRun();
    // Static because the handlers are plain function pointers and cannot capture locals. They are
    // zeroed here since statics keep their values if the test is repeated in one process.
    static int spawned = 0, despawned = 0;
    spawned = despawned = 0;
    BuffManager::OnSpawn.Add(+[](Buff&) { ++spawned; });
    BuffManager::OnDeSpawn.Add(+[](Buff&) { ++despawned; });
    float duration = TemplateDuration(GameContent::kItemMagnet);
    DropOnPlayer(GameContent::kItemMagnet);
    Frames(2);
    Ref<Buff> first(player().GetBuff(BuffType::Magnet));
    ASSERT_TRUE(first);
    // With a duration of 10 s, the second magnet drops at about 6 s. At 12 s the first would have
    // ended, but the renewed one runs until 16 s, and by 17 s it is gone too.
    Seconds(duration * 0.6f);
    DropOnPlayer(GameContent::kItemMagnet);
    Frames(2);
    // The first one's life is over (its object may come back for the second).
    EXPECT_EQ(despawned, 1);
    EXPECT_EQ(spawned, 2);
    EXPECT_EQ(CountOf(BuffType::Magnet), 1);
    // Past the first magnet's end, the renewed one still runs; then it ends too.
    Seconds(duration * 0.6f);
    EXPECT_TRUE(player().HasBuff(BuffType::Magnet));
    Seconds(duration * 0.5f);
    EXPECT_FALSE(player().HasBuff(BuffType::Magnet));
    EXPECT_EQ(spawned, 2);
    EXPECT_EQ(despawned, 2);
    // The events are not owned by this test, so the counting handlers are removed before another
    // test can trigger them.
    BuffManager::OnSpawn.Clear();
    BuffManager::OnDeSpawn.Clear();
}

TEST_F(Buffs, AShieldBreaksAHazardForOnePointAndRefusesHits) {
    StartRun();
    player().AddBuff(ItemType::Shield, 30);
    Frames(1);
    int before = ScoreManager::Instance()->Score();
    // The Ref turns false once the object is destroyed, which is how the test sees that the hazard
    // was broken.
    Ref<GameObject> fire(DropOnPlayer("Deco_Fire"));
    Frames(3);
    EXPECT_FALSE(fire);
    EXPECT_FALSE(player().IsDead);
    EXPECT_EQ(ScoreManager::Instance()->Score(), before + 1);
    // The return value says whether the hit counted. The shield refuses it and is not used up by
    // doing so.
    EXPECT_FALSE(player().ReciveDamage({0, 0, -10}));
    EXPECT_FALSE(player().IsDead);
    EXPECT_TRUE(player().HasBuff(BuffType::Shield));
}

TEST_F(Buffs, AHitTakesEveryBuffAndTheirEffects) {
    StartRun();
    player().AddBuff(ItemType::Magnet, 30);
    Frames(1);
    // Taken before the hit, because afterwards the buff can no longer be asked for its effect.
    Ref<ParticleSystem> effect = player().GetBuff(BuffType::Magnet)->particleInst;
    ASSERT_TRUE(effect);
    EXPECT_TRUE(player().ReciveDamage({0, 0, -10}));
    // HasBuff is already false right after the hit, while the list of buffs is only checked for
    // emptiness a frame later.
    EXPECT_FALSE(player().HasBuff(BuffType::Magnet));
    Frames(1);
    EXPECT_TRUE(player().GetAllBuff().empty());
    // The effect is off the player; it waits hidden for the next magnet.
    EXPECT_FALSE(effect && effect->gameObject().activeInHierarchy());
    EXPECT_FALSE(effect && effect->transform().IsChildOf(player().transform()));
}

TEST_F(Buffs, ALifetimeOfZeroEndsAfterOneFrameAndAKindWithoutTemplateGivesNothing) {
    StartRun();
    // Even a zero lifetime gives a buff that exists straight after the call; it is removed by the
    // frames that follow.
    player().AddBuff(ItemType::Shield, 0);
    EXPECT_TRUE(player().HasBuff(BuffType::Shield));
    Frames(2);
    EXPECT_FALSE(player().HasBuff(BuffType::Shield));
    player().AddBuff(ItemType::Coin, 10);
    Frames(1);
    EXPECT_TRUE(player().GetAllBuff().empty());
}

TEST_F(Buffs, WithTheMagnetAJumpEnablesBothBoxesAndLandsOnTheStandingPoint) {
    StartRun();
    player().AddBuff(ItemType::Magnet, 30);
    Frames(1);
    for (int hop = 0; hop < 4 && !player().IsDead; ++hop) {
        Tap();
        // The tap takes effect in this frame, which starts the flight. isTouched then stays true
        // until the landing, and the loop below waits for that or for a death.
        Frame();
        EXPECT_TRUE(player().bMagnet);
        EXPECT_TRUE(player().MagnetCollider->enabled());
        EXPECT_TRUE(player().FirstMagnetCollider->enabled());
        while (player().isTouched && !player().IsDead) Frame();
        ASSERT_FALSE(player().IsDead) << "hop " << hop;
        // After landing the player is a child of what it stands on, so its local x can be compared
        // with that of the slot's standing point.
        Transform* plane = player().transform().parent();
        ASSERT_NE(plane, nullptr);
        DecoController* slot = plane->gameObject().GetComponentInChildren<DecoController>();
        ASSERT_NE(slot, nullptr);
        EXPECT_NEAR(player().transform().localPosition().x, slot->Up()->localPosition().x, 1e-4f);
        Seconds(0.3f);
    }
}

}  // namespace
