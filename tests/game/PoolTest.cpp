// The pools across a retry: the scene is built again, the pooled copies are not.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "MainSceneFixture.h"
#include "flow/Bot.h"
#include "player/BulletController.h"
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
    Ref<GameManager> firstScene(game());
    ASSERT_TRUE(PlayUntilRunsEnded(*first, 1));
    engine.RemoveModule(first);
    game().RestartGame(0);
    for (int i = 0; i < 60 && firstScene; ++i) Frame();
    ASSERT_FALSE(firstScene) << "the retry did not rebuild the scene";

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
