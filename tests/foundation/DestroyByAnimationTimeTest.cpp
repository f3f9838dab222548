// DestroyByAnimationTime: the object goes once its clip has had time to play.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "foundation/DestroyByAnimationTime.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/runtime/Engine.h"

using namespace zorvik;

namespace {

// 1/64 is exact in binary floating point, so frame times add up without rounding and the expected
// frame counts are exact: 0.75 s is 48 frames.
constexpr float kFrame = 1.0f / 64.0f;

struct DestroyCase {
    const char* name;
    bool withAnimator;
    std::string clipName;
    int destroyedAfterFrames;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on failure instead
// of its raw bytes.
void PrintTo(const DestroyCase& c, std::ostream* os) { *os << c.name; }

class DestroyByAnimationTimeCases : public ::testing::TestWithParam<DestroyCase> {};

TEST_P(DestroyByAnimationTimeCases, TheObjectGoesAtTheEndOfTheFrameTheClipLengthIsReached) {
    const DestroyCase& c = GetParam();
    Engine engine;
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Idle", std::make_shared<AnimationClip>("Idle", 2.0f, true));
    controller->AddState("Burst", std::make_shared<AnimationClip>("Burst", 0.75f));
    Ref<GameObject> go;
    World::Current().Build([&] {
        GameObject& g = GameObject::Create("Burst");
        GameObject::Create("Shard", &g.transform());
        if (c.withAnimator) g.AddComponent<Animator>().SetController(controller);
        g.AddComponent<DestroyByAnimationTime>().animationClipName = c.clipName;
        go = &g;
    });
    // Taken before the loop, because go can no longer be dereferenced once the object is
    // destroyed.
    Ref<Transform> child = go->transform().Find("Shard");
    int frame = 0;
    // The cap turns an object that is never destroyed into a failed count instead of an endless
    // loop; the longest case needs only 129 frames.
    while (go && frame < 400) {
        engine.Frame(kFrame);
        ++frame;
    }
    EXPECT_EQ(frame, c.destroyedAfterFrames) << c.name;
    // Destroying the parent has to take its child with it.
    EXPECT_FALSE(child);
}

// The wait starts on the first frame (1/64 s); a wait of nothing still lasts until the next frame.
INSTANTIATE_TEST_SUITE_P(Cases, DestroyByAnimationTimeCases,
                         ::testing::Values(DestroyCase{"the named clip", true, "Burst", 1 + 48},
                                           DestroyCase{"a looping clip counts once", true, "Idle", 1 + 128},
                                           DestroyCase{"no such clip", true, "Missing", 2},
                                           DestroyCase{"no animator", false, "Burst", 2}));

// The component is given the override clip's own name, not the state's. 0.25 s is 16 frames, plus
// the one on which the wait starts: the object is still there after 16 and gone after 17. The
// replaced 0.75 s clip would have kept it for 49.
TEST(DestroyByAnimationTime, AnOverrideClipSetsTheTime) {
    Engine engine;
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Burst", std::make_shared<AnimationClip>("Burst", 0.75f));
    Ref<GameObject> go;
    World::Current().Build([&] {
        GameObject& g = GameObject::Create("Burst");
        Animator& a = g.AddComponent<Animator>();
        a.SetController(controller);
        a.SetOverride("Burst", std::make_shared<AnimationClip>("BigBurst", 0.25f));
        g.AddComponent<DestroyByAnimationTime>().animationClipName = "BigBurst";
        go = &g;
    });
    engine.RunFrames(16, kFrame);
    EXPECT_TRUE(go);
    engine.Frame(kFrame);
    EXPECT_FALSE(go);
}

}  // namespace
