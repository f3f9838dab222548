/*
 * Follows a component singleton through its life: created on first request or adopted from the
 * scene, kept across scene loads, and ended by destruction or quitting. Asking for the instance
 * drives all of this, since it returns the registered object, looks for a placed one or makes a
 * new one. Once ended it answers null and creates nothing more. Some boards count their Init and
 * Awake calls, which shows which route an instance took and that no call is repeated.
 */
#include <gtest/gtest.h>

#include "foundation/Vo_Singleton.h"
#include "platform/runtime/Engine.h"

using namespace zorvik;

// The singleton's state is class-wide and final once ended, so every test has a type of its own.
namespace {

class LazyBoard : public Vo_Singleton<LazyBoard> {
    ZV_COMPONENT(LazyBoard)
public:
    int inits = 0;
    void Init() override { ++inits; }
};

class SceneBoard : public Vo_Singleton<SceneBoard> {
    ZV_COMPONENT(SceneBoard)
public:
    int inits = 0;
    void Init() override { ++inits; }
};

class TwinBoard : public Vo_Singleton<TwinBoard> {
    ZV_COMPONENT(TwinBoard)
};

class QuitBoard : public Vo_Singleton<QuitBoard> {
    ZV_COMPONENT(QuitBoard)
};

class HeldBoard : public Vo_Singleton<HeldBoard> {
    ZV_COMPONENT(HeldBoard)
public:
    int inits = 0;
    int awakes = 0;
    void Init() override { ++inits; }

protected:
    // This override hides the base's Awake, so it must pass the call on for the singleton's own
    // wake-up work to happen.
    void Awake() override {
        ++awakes;
        Vo_Singleton<HeldBoard>::Awake();
    }
};

class ReloadBoard : public Vo_Singleton<ReloadBoard> {
    ZV_COMPONENT(ReloadBoard)
};

}  // namespace

TEST(VoSingleton, InstanceCreatesOneOnDemandAndCallsInitOnce) {
    Engine engine;
    // IsDestroyed is already true before any instance exists, so it means that there is none now,
    // not that one was ended.
    EXPECT_TRUE(LazyBoard::IsDestroyed());
    EXPECT_FALSE(LazyBoard::HasInstance());

    LazyBoard* first = LazyBoard::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(LazyBoard::HasInstance());
    EXPECT_EQ(first->inits, 1);
    EXPECT_EQ(first->gameObject().scene(), &engine.world().persistentScene());

    engine.RunFrames(2);
    EXPECT_EQ(LazyBoard::Instance(), first);
    EXPECT_EQ(first->inits, 1);
    EXPECT_EQ(FindObjectsOfType<LazyBoard>().size(), 1u);
}

// Init belongs to creation on demand. A board placed by hand is registered and moved to the
// persistent scene, but its Init is not called, so it cannot rely on that for its set-up.
TEST(VoSingleton, InstanceAdoptsTheOneInTheSceneWithoutInit) {
    Engine engine;
    GameObject& go = GameObject::Create("board");
    SceneBoard& placed = go.AddComponent<SceneBoard>();
    EXPECT_EQ(SceneBoard::Instance(), &placed);
    EXPECT_EQ(placed.inits, 0);
    EXPECT_EQ(go.scene(), &engine.world().persistentScene());  // kept across scene loads
}

// The second board never becomes the instance, yet destroying it still ends the singleton for the
// whole class. Code that removes duplicates has to reckon with later calls returning null.
TEST(VoSingleton, FirstIsRegisteredAndDestroyingTheDuplicateEndsTheSingleton) {
    Engine engine;
    TwinBoard& first = GameObject::Create("first").AddComponent<TwinBoard>();
    GameObject& second = GameObject::Create("second");
    second.AddComponent<TwinBoard>();
    EXPECT_EQ(TwinBoard::Instance(), &first);

    Destroy(second);
    // The destruction is carried out by the time this frame ends.
    engine.RunFrames(1);
    EXPECT_TRUE(TwinBoard::IsDestroyed());
    EXPECT_EQ(TwinBoard::Instance(), nullptr);
    // Ended for good: no new one is created, and the first lives on unregistered.
    EXPECT_EQ(TwinBoard::Instance(), nullptr);
    EXPECT_EQ(FindObjectsOfType<TwinBoard>().size(), 1u);
    EXPECT_EQ(FindObjectOfType<TwinBoard>(), &first);
}

// The instance must exist first. After quitting, asking again gives null instead of a fresh object
// during shutdown.
TEST(VoSingleton, QuittingEndsTheSingleton) {
    Engine engine;
    ASSERT_NE(QuitBoard::Instance(), nullptr);
    engine.Quit();
    EXPECT_EQ(QuitBoard::Instance(), nullptr);
    EXPECT_TRUE(QuitBoard::IsDestroyed());
}

TEST(VoSingleton, CreatedWhileTheWorldHoldsWakeUpsBack) {
    Engine engine;
    HeldBoard* made = nullptr;
    engine.world().Build([&] {
        made = HeldBoard::Instance();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->awakes, 0);  // held back until the build ends
        // The second request comes before Awake has run and must still find the same object. If
        // registration waited for Awake, this call could create a second board.
        EXPECT_EQ(HeldBoard::Instance(), made);
    });
    // Init and the delayed Awake have each run exactly once after the build, however the two were
    // ordered.
    EXPECT_EQ(made->inits, 1);
    EXPECT_EQ(made->awakes, 1);
    EXPECT_EQ(HeldBoard::Instance(), made);
    EXPECT_EQ(made->gameObject().scene(), &engine.world().persistentScene());
}

TEST(VoSingleton, SurvivesASceneLoad) {
    Engine engine;
    engine.world().RegisterScene("Other", [] { GameObject::Create("scenery"); });
    ReloadBoard* board = ReloadBoard::Instance();
    ASSERT_NE(board, nullptr);
    // Loading replaces the active scene; the board stays because it lives in the persistent one.
    engine.world().LoadSceneImmediate("Other");
    EXPECT_EQ(ReloadBoard::Instance(), board);
}
