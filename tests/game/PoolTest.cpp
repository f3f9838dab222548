// The pools across a retry: the scene is built again, the pooled copies are not.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "MainSceneFixture.h"
#include "flow/Bot.h"
#include "platform/render/ParticleSystem.h"
#include "player/Buff.h"
#include "player/BulletController.h"
#include "player/BulletManager.h"
#include "progression/AchievementManager.h"
#include "ui/UIManager.h"
#include "ui/screens/AchievenmentStack.h"
#include "ui/screens/UIAchievement.h"
#include "ui/screens/HudScreen.h"
#include "world/Burst.h"
#include "world/Deco.h"
#include "world/ItemController.h"
#include "world/PoolHolder.h"

using namespace zorvik;
using namespace zorvik::test;

namespace {

class PoolTest : public MainScene {
protected:
    PoolTest() { holdFirstFrame = true; }
    void TearDown() override {
        if (sink) std::fclose(sink);
        MainScene::TearDown();
    }
    // Plays until the bot has ended `runs` runs; false when that takes too long.
    bool PlayUntilRunsEnded(const Bot& bot, std::size_t runs) {
        for (int i = 0; i < 60 * 60 * 10 && bot.results().size() < runs; ++i) {
            if (CoinManager* wallet = CoinManager::Instance(); wallet && wallet->Coins() < 20) wallet->AddCoins(100);
            Frame();
        }
        return bot.results().size() >= runs;
    }
    // A retry, run until the scene it replaces is gone; false when it never goes.
    bool RetryRebuildsTheScene() {
        Ref<GameManager> old(game());
        game().RestartGame(0);
        for (int i = 0; i < 60 && old; ++i) Frame();
        return !old;
    }
    UIManager& ui() { return *game().uiManager; }
    std::FILE* sink = std::tmpfile();
};

bool OfAPooledKind(const GameObject& o) {
    return o.GetComponent<PlaneController>() || o.GetComponent<SpawnerController>() || o.GetComponent<Deco>() ||
           o.GetComponent<ItemController>() || o.GetComponent<BulletController>() || o.GetComponent<BurstLife>();
}

// Every copy of a pooled kind in the world, waiting or in play, by instance id (never
// reused, unlike an address).
std::set<std::int64_t> PooledCopies() {
    std::set<std::int64_t> ids;
    World::Current().ForEachObject([&](const GameObject& o) {
        if (OfAPooledKind(o)) ids.insert(o.GetInstanceID());
    });
    return ids;
}

}  // namespace

TEST_F(PoolTest, ARetryRebuildsTheSceneButTakesBackEveryPooledCopyInsteadOfMakingOne) {
    // A long first run fills the pools; the retry's shorter run must find all it needs there.
    Bot* first = &engine.AddModuleFirst(std::make_unique<Bot>(1, sink, 60));
    ASSERT_TRUE(PlayUntilRunsEnded(*first, 1));
    engine.RemoveModule(first);
    ASSERT_TRUE(RetryRebuildsTheScene()) << "the retry did not rebuild the scene";

    const std::set<std::int64_t> kept = PooledCopies();
    int keptPlanes = 0;
    for (const Ref<GameObject>& p : GameManager::freePlanes) keptPlanes += p ? 1 : 0;
    EXPECT_GT(keptPlanes, 20);
    Bot& second = engine.AddModuleFirst(std::make_unique<Bot>(1, sink, 20));
    // Checked every half second: a copy made in between is still there when looked at.
    int reusedInPlay = 0;
    for (int frame = 1; second.results().empty(); ++frame) {
        ASSERT_LT(frame, 60 * 60 * 10) << "the second run did not end";
        if (CoinManager* wallet = CoinManager::Instance(); wallet && wallet->Coins() < 20) wallet->AddCoins(100);
        Frame();
        if (frame % 30 != 0) continue;
        std::string made;
        World::Current().ForEachObject([&](const GameObject& o) {
            if (OfAPooledKind(o) && !kept.contains(o.GetInstanceID())) made += o.name() + " ";
        });
        ASSERT_EQ(made, "") << "copies of pooled kinds made in the second run, frame " << frame;
        for (PlaneController* pc : FindObjectsOfType<PlaneController>())
            reusedInPlay += pc->gameObject().scene() == &World::Current().activeScene() ? 1 : 0;
    }
    EXPECT_GT(second.results()[0].rows, 5);
    EXPECT_GT(reusedInPlay, 0) << "no kept plane came back into the new scene";
}

TEST_F(PoolTest, ALongerRunAfterARetryFindsTheLaterLevelsDecorationsAndItemsWaiting) {
    // A short first run sees the first level only; the retry's long run reaches levels with
    // other planes, decorations and items, which the pools made for as the first scene went.
    Bot* first = &engine.AddModuleFirst(std::make_unique<Bot>(1, sink, 6));
    ASSERT_TRUE(PlayUntilRunsEnded(*first, 1));
    engine.RemoveModule(first);
    ASSERT_TRUE(RetryRebuildsTheScene()) << "the retry did not rebuild the scene";

    const std::set<std::int64_t> kept = PooledCopies();
    Bot& second = engine.AddModuleFirst(std::make_unique<Bot>(1, sink, 90));
    std::set<std::string> made;
    for (int frame = 1; second.results().empty(); ++frame) {
        ASSERT_LT(frame, 60 * 60 * 10) << "the second run did not end";
        if (CoinManager* wallet = CoinManager::Instance(); wallet && wallet->Coins() < 20) wallet->AddCoins(100);
        Frame();
        if (frame % 30 != 0) continue;
        World::Current().ForEachObject([&](const GameObject& o) {
            if ((o.GetComponent<Deco>() || o.GetComponent<ItemController>()) && !kept.contains(o.GetInstanceID()))
                made.insert(o.name());
        });
    }
    EXPECT_GT(second.results()[0].rows, 40) << "the second run did not reach the later levels";
    EXPECT_EQ(made, std::set<std::string>{}) << "decorations or items made in the second run";
}

// A run that ends with the player standing on a plane (a hazard, a fall through it):
// the plane is parked as the scene goes, and the player must not go with it, or every
// such run leaves one more player, model and all, in the pool and in the next field.
TEST_F(PoolTest, APlaneParkedUnderThePlayerLeavesThePlayerToGoWithItsScene) {
    Frame();
    StartRun();
    Tap();
    for (int i = 0; i < 300 && !(player().transform().parent() &&
                                 player().transform().parent()->gameObject().GetComponent<PlaneController>());
         ++i)
        Frame();
    const Transform* stoodOn = player().transform().parent();
    ASSERT_TRUE(stoodOn && stoodOn->gameObject().GetComponent<PlaneController>()) << "the player never landed on a plane";
    Ref<GameObject> plane(stoodOn->gameObject());
    Ref<GameObject> oldPlayer(player().gameObject());
    game().GameOver();
    Seconds(0.5f);
    game().RestartGame(0);
    for (int i = 0; i < 60 && oldPlayer; ++i) Frame();
    EXPECT_FALSE(oldPlayer) << "the player of the last run outlived its scene";
    ASSERT_TRUE(plane) << "the plane it stood on was not kept";
    int players = 0, pooled = 0;
    for (PlayerController* p : FindObjectsOfType<PlayerController>(true)) {
        ++players;
        pooled += PoolHolder::Get().Holds(p->gameObject()) ? 1 : 0;
    }
    EXPECT_EQ(players, 1);
    EXPECT_EQ(pooled, 0);
}

namespace {

// Every buff, buff effect and buff icon in the world, by instance id, and the ones in play.
struct BuffObjects {
    std::set<std::int64_t> all, shown;
};

BuffObjects BuffCopies(const Transform* iconList) {
    BuffObjects found;
    World::Current().ForEachObject([&](const GameObject& o) {
        const Buff* buff = o.GetComponent<Buff>();
        if (!buff) return;
        found.all.insert(o.GetInstanceID());
        if (buff->particleInst) found.all.insert(buff->particleInst->gameObject().GetInstanceID());
        if (o.activeInHierarchy()) found.shown.insert(o.GetInstanceID());
    });
    for (const auto& entry : PoolHolder::Get().buffIcons)
        if (entry.second) found.all.insert(entry.second->GetInstanceID());
    if (iconList)
        for (const Transform* icon : iconList->children()) {
            found.all.insert(icon->gameObject().GetInstanceID());
            found.shown.insert(icon->gameObject().GetInstanceID());
        }
    return found;
}

}  // namespace

TEST_F(PoolTest, BuffsTheirEffectsAndIconsComeBackFromThePoolInTheSameRunAndAfterARetry) {
    StartRun();
    auto icons = [this] { return ui().hud->buffList.Get(); };
    player().AddBuff(ItemType::Shield, 1);
    player().AddBuff(ItemType::Magnet, 30);
    Frames(2);
    const BuffObjects first = BuffCopies(icons());
    EXPECT_EQ(first.shown.size(), 4u) << "two buffs and two icons in play";
    ASSERT_EQ(icons()->childCount(), 2);

    // The shield runs out and waits; a renewed magnet and a new shield take the waiting ones.
    Seconds(1.5f);
    EXPECT_FALSE(player().HasBuff(BuffType::Shield));
    EXPECT_EQ(icons()->childCount(), 1);
    player().AddBuff(ItemType::Magnet, 30);
    player().AddBuff(ItemType::Shield, 5);
    Frames(2);
    EXPECT_EQ(BuffCopies(icons()).all, first.all) << "a buff, an effect or an icon was made again";
    ASSERT_TRUE(player().HasBuff(BuffType::Shield));
    EXPECT_TRUE(player().GetBuff(BuffType::Shield)->particleInst->isPlaying());
    EXPECT_EQ(icons()->childCount(), 2);

    // The retry rebuilds the scene while both still run: they end, and wait for the next one.
    ASSERT_TRUE(RetryRebuildsTheScene()) << "the retry did not rebuild the scene";
    EXPECT_EQ(BuffCopies(nullptr).all, first.all) << "a buff, an effect or an icon went with the scene";

    StartRun();
    player().AddBuff(ItemType::Shield, 5);
    player().AddBuff(ItemType::Magnet, 5);
    Frames(2);
    const BuffObjects second = BuffCopies(icons());
    EXPECT_EQ(second.all, first.all) << "the second run made a buff, an effect or an icon";
    EXPECT_EQ(second.shown.size(), 4u);
    ASSERT_TRUE(player().HasBuff(BuffType::Magnet));
    Buff& magnet = *player().GetBuff(BuffType::Magnet);
    EXPECT_EQ(&magnet.transform().parent()->gameObject(), player().childPlayer.Get());
    EXPECT_EQ(&magnet.particleInst->transform().parent()->gameObject(), player().childPlayer.Get());
    EXPECT_EQ(icons()->childCount(), 2);
    // Each new life has its own countdown, and ends like a fresh buff.
    Seconds(5.5f);
    EXPECT_TRUE(player().GetAllBuff().empty());
    EXPECT_EQ(icons()->childCount(), 0);
}

namespace {

// Every achievement card a stack made, by instance id.
std::set<std::int64_t> StackCards() {
    std::set<std::int64_t> ids;
    World::Current().ForEachObject([&](const GameObject& o) {
        if (const UIAchievement* card = o.GetComponent<UIAchievement>(); card && card->kept) ids.insert(o.GetInstanceID());
    });
    return ids;
}

}  // namespace

TEST_F(PoolTest, AchievementCardsThatLeftComeBackForTheNextOnesAfterARetry) {
    WaitUntilReady();
    AchievenmentStack* stack = AchievenmentStack::Current();
    AchievementManager* achievements = AchievementManager::Instance();
    ASSERT_TRUE(stack && achievements && achievements->AchievementList.size() >= 3);
    // The cards wait from the launch on: the first achievements make none.
    const std::set<std::int64_t> ahead = StackCards();
    EXPECT_GE(static_cast<int>(ahead.size()), achievements->NumberOnScreen + AchievenmentStack::kCardsAhead);
    stack->ScheduleAchievementDisplay(0);
    stack->ScheduleAchievementDisplay(1);
    Frames(2);
    const std::set<std::int64_t> first = StackCards();
    ASSERT_EQ(first, ahead) << "the launch's first achievements made a card";
    Seconds(2 * achievements->DisplayTime + 1);
    ASSERT_NE(stack->GetCurrentStack(), nullptr);
    EXPECT_EQ(stack->GetCurrentStack()->childCount(), 0) << "the cards did not leave";
    for (const Ref<UIAchievement>& card : PoolHolder::Get().achievementCards)
        EXPECT_TRUE(card && PoolHolder::Get().Holds(card->gameObject()));

    // Shown again in this scene, then carried over a retry while one is still up.
    stack->ScheduleAchievementDisplay(2);
    Frames(2);
    EXPECT_EQ(StackCards(), first);
    ASSERT_TRUE(RetryRebuildsTheScene()) << "the retry did not rebuild the scene";
    WaitUntilReady();
    stack = AchievenmentStack::Current();
    ASSERT_NE(stack, nullptr);
    stack->ScheduleAchievementDisplay(0);
    stack->ScheduleAchievementDisplay(2);
    Frames(2);
    EXPECT_EQ(StackCards(), first) << "the next scene made an achievement card";
    ASSERT_NE(stack->GetCurrentStack(), nullptr);
    EXPECT_GT(stack->GetCurrentStack()->childCount(), 0);
    // A card that shows again starts at full size, with its own achievement's title.
    for (Transform* child : stack->GetCurrentStack()->children()) {
        EXPECT_EQ(child->localScale(), Vector3::one());
        const UIAchievement* card = child->gameObject().GetComponent<UIAchievement>();
        ASSERT_TRUE(card && card->Title);
        if (card->SpoilerOverlay && card->SpoilerOverlay->activeSelf()) continue;  // a secret one shows no title
        EXPECT_TRUE(card->Title->text() == achievements->AchievementList[0].DisplayName ||
                    card->Title->text() == achievements->AchievementList[2].DisplayName)
            << card->Title->text();
    }
}

namespace {

std::set<std::int64_t> Bullets() {
    std::set<std::int64_t> ids;
    World::Current().ForEachObject([&](const GameObject& o) {
        if (o.GetComponent<BulletController>()) ids.insert(o.GetInstanceID());
    });
    return ids;
}

}  // namespace

TEST_F(PoolTest, ARetryKeepsAsManyBulletsAsTheFreeListMayHold) {
    WaitUntilReady();
    // Far down the lane, all at once: more than the manager makes ahead.
    auto fire = [&](int n) {
        BulletManager* bullets = game().bulletManager.Get();
        ASSERT_NE(bullets, nullptr);
        for (int i = 0; i < n; ++i) ASSERT_NE(bullets->SpawnBullet({0, 0.25f, 40.0f + 0.5f * static_cast<float>(i)}), nullptr);
    };
    fire(80);
    Frames(2);
    ASSERT_TRUE(RetryRebuildsTheScene()) << "the retry did not rebuild the scene";
    WaitUntilReady();
    const std::set<std::int64_t> kept = Bullets();
    EXPECT_GE(kept.size(), 80u * 2);
    fire(150);
    Frames(2);
    EXPECT_EQ(Bullets(), kept) << "a run that outdid the last one made bullets in play";
    // The next retry keeps the same bullets, no more.
    ASSERT_TRUE(RetryRebuildsTheScene()) << "the retry did not rebuild the scene";
    WaitUntilReady();
    EXPECT_EQ(Bullets(), kept);
}
