// AnimatorPlay: playing a named state on the first frame or on demand, and freezing.

#include <gtest/gtest.h>

#include <memory>

#include "foundation/AnimatorPlay.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/runtime/Engine.h"

using namespace zorvik;

namespace {

// A power of two, so adding up frame times has no rounding error: 16 frames are exactly 0.25 s.
constexpr float kFrame = 1.0f / 64.0f;

// Points at parts of one object in the current world and owns none of them.
struct Rig {
    Transform* root = nullptr;
    Animator* animator = nullptr;
    AnimatorPlay* play = nullptr;
};

// "Idle" holds still; "Spin" slides the object 4 units along x over a second.
Rig MakeRig(bool autoPlay, std::string animName) {
    auto controller = std::make_shared<AnimatorController>();
    // The state added first is the one the animator starts in, so "Idle" shows that nothing has
    // been played yet.
    controller->AddState("Idle", nullptr);
    auto slide = std::make_shared<AnimationClip>("Spin", 1.0f);
    slide->AddKey("", AnimProperty::LocalPosition, 0, Vector3{0, 0, 0}).AddKey("", AnimProperty::LocalPosition, 1, Vector3{4, 0, 0});
    controller->AddState("Spin", slide);
    Rig r;
    World::Current().Build([&] {
        GameObject& go = GameObject::Create("Fan");
        r.root = &go.transform();
        r.animator = &go.AddComponent<Animator>();
        r.animator->SetController(controller);
        r.play = &go.AddComponent<AnimatorPlay>();
        r.play->autoPlay = autoPlay;
        r.play->animName = std::move(animName);
    });
    return r;
}

TEST(AnimatorPlay, AutoPlayPlaysTheNamedStateOnTheFirstFrame) {
    Engine engine;
    Rig r = MakeRig(true, "Spin");
    EXPECT_TRUE(r.animator->IsInState("Idle"));
    // 16 frames are a quarter of the one-second clip, enough for the slide to have left x = 0.
    engine.RunFrames(16, kFrame);
    EXPECT_TRUE(r.animator->IsInState("Spin"));
    EXPECT_EQ(r.play->ani.Get(), r.animator);
    EXPECT_GT(r.root->localPosition().x, 0);
}

TEST(AnimatorPlay, WithoutAutoPlayOrWithoutANameNothingPlays) {
    Engine engine;
    Rig waiting = MakeRig(false, "Spin");
    Rig unnamed = MakeRig(true, "");
    // These frames also let both components pick up their animator; without them the Play calls
    // below would do nothing for that reason alone.
    engine.RunFrames(8, kFrame);
    EXPECT_TRUE(waiting.animator->IsInState("Idle"));
    EXPECT_TRUE(unnamed.animator->IsInState("Idle"));
    // An empty name is ignored on a direct call too, not just by autoPlay.
    unnamed.play->Play();
    EXPECT_TRUE(unnamed.animator->IsInState("Idle"));
    EXPECT_TRUE(waiting.play->ReceiveMessage("Play"));  // a button or an animation event calls it by name
    EXPECT_TRUE(waiting.animator->IsInState("Spin"));
}

TEST(AnimatorPlay, StopFreezesThePoseWhereItIs) {
    Engine engine;
    Rig r = MakeRig(true, "Spin");
    // Half a second into the slide x is near 2. The check asks only for more than 1, which leaves
    // room for the frame on which the clip starts.
    engine.RunFrames(32, kFrame);
    r.play->Stop();
    const Vector3 frozen = r.root->localPosition();
    EXPECT_GT(frozen.x, 1);
    // Stop freezes the pose by disabling the animator, so the position keeps its last value
    // instead of going back to the start.
    EXPECT_FALSE(r.animator->enabled());
    engine.RunFrames(32, kFrame);
    EXPECT_EQ(r.root->localPosition(), frozen);
}

// Before the first frame the component has no animator yet. Both calls must return quietly, and
// Stop must not leave the animator disabled.
TEST(AnimatorPlay, PlayAndStopBeforeTheFirstFrameDoNothing) {
    Engine engine;
    Rig r = MakeRig(false, "Spin");
    r.play->Play();  // the animator is taken on the first frame
    r.play->Stop();
    EXPECT_TRUE(r.animator->IsInState("Idle"));
    EXPECT_TRUE(r.animator->enabled());
}

}  // namespace
