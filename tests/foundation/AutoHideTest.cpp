// AutoHide and AutoHiddenObject: when an enabled object hides itself.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "foundation/AutoHiddenObject.h"
#include "foundation/AutoHide.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/runtime/Engine.h"

using namespace zorvik;

namespace {

// One second is exactly 64 frames, and the delays used here are whole numbers of frames too, so
// the tests can demand an exact frame count.
constexpr float kFrame = 1.0f / 64.0f;

// The number of the first frame after which the object is inactive, or 0 within `limit`.
int FramesUntilHidden(Engine& engine, const GameObject& go, int limit) {
    // Counts from 1 because the check comes after the frame, which leaves 0 free to mean that the
    // object stayed active.
    for (int frame = 1; frame <= limit; ++frame) {
        engine.Frame(kFrame);
        if (!go.activeSelf()) return frame;
    }
    return 0;
}

GameObject& MakeAutoHide(float delay) {
    GameObject* go = nullptr;
    World::Current().Build([&] {
        go = &GameObject::Create("Toast");
        go->AddComponent<AutoHide>().Delay = delay;
    });
    return *go;
}

TEST(AutoHide, HidesDelaySecondsAfterEnabling) {
    Engine engine;
    GameObject& quick = MakeAutoHide(1);
    EXPECT_EQ(FramesUntilHidden(engine, quick, 200), 64);

    // Reads the default from a temporary component, so the object gets the class's own value. Its
    // 1280 frames count from its own enabling, not from the start of the engine.
    GameObject& standard = MakeAutoHide(AutoHide{}.Delay);  // 20 s by default
    EXPECT_EQ(FramesUntilHidden(engine, standard, 2000), 20 * 64);
}

TEST(AutoHide, EachEnablingStartsAFreshWait) {
    Engine engine;
    GameObject& go = MakeAutoHide(1);
    // 48 frames active and 16 inactive make up the full second. A wait that survived the
    // deactivation would hide the object at once, instead of after 64 more frames.
    engine.RunFrames(48, kFrame);
    go.SetActive(false);
    engine.RunFrames(16, kFrame);
    go.SetActive(true);  // at 1 s: the first wait would be due now
    EXPECT_EQ(FramesUntilHidden(engine, go, 200), 64);
}

TEST(AutoHide, DisablingTheBehaviourCancelsThePendingHide) {
    Engine engine;
    GameObject& go = MakeAutoHide(1);
    AutoHide* hide = go.GetComponent<AutoHide>();
    engine.RunFrames(32, kFrame);
    // Disabling only the component has to stop the wait as well, though the object stays active.
    // The 128 frames are far more than the 32 that were left, and enabling again starts a full 64.
    hide->SetEnabled(false);
    engine.RunFrames(128, kFrame);
    EXPECT_TRUE(go.activeSelf());
    hide->SetEnabled(true);
    EXPECT_EQ(FramesUntilHidden(engine, go, 200), 64);
}

// An object whose animator plays "Show" (0.5 s) and "Idle".
struct Popup {
    GameObject* go = nullptr;
    Animator* animator = nullptr;
    AutoHiddenObject* hidden = nullptr;
};

// Builds the popup in one Build call, which holds back OnEnable until the name and the delay are
// set. That is why a test can find the animator in "Show" before a frame has run.
Popup MakePopup(const std::string& clipName, float delay) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Idle", nullptr);
    auto show = std::make_shared<AnimationClip>("Show", 0.5f);
    show->AddKey("", AnimProperty::LocalScale, 0, Vector3{0, 0, 0}).AddKey("", AnimProperty::LocalScale, 0.5f, Vector3{1, 1, 1});
    controller->AddState("Show", show);
    Popup p;
    World::Current().Build([&] {
        p.go = &GameObject::Create("Popup");
        // Before the animator, so its OnEnable plays the state before the animator's own runs.
        p.hidden = &p.go->AddComponent<AutoHiddenObject>();
        p.hidden->animationClipName = clipName;
        p.hidden->Delay = delay;
        p.animator = &p.go->AddComponent<Animator>();
        p.animator->SetController(controller);
    });
    return p;
}

struct HiddenCase {
    const char* name;
    std::string clipName;
    float delay;
    int hiddenAfterFrames;
};

// GoogleTest finds this by the argument's type and prints the case name instead of the raw bytes
// of the struct.
void PrintTo(const HiddenCase& c, std::ostream* os) { *os << c.name; }

// The wait is the length of the named clip plus Delay, and a name without a clip adds nothing.
// With the 0.5 s clip and a delay of 1 s that is 1.5 * 64 = 96 frames; for a missing clip only the
// delay's 64 remain.
class AutoHiddenObjectTiming : public ::testing::TestWithParam<HiddenCase> {};

TEST_P(AutoHiddenObjectTiming, HidesAfterTheClipAndTheDelay) {
    const HiddenCase& c = GetParam();
    Engine engine;
    Popup p = MakePopup(c.clipName, c.delay);
    EXPECT_EQ(FramesUntilHidden(engine, *p.go, 400), c.hiddenAfterFrames) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoHiddenObjectTiming,
                         ::testing::Values(HiddenCase{"clip and delay", "Show", 1, 96},
                                           HiddenCase{"clip alone", "Show", 0, 32},
                                           HiddenCase{"no such clip: the delay alone", "Missing", 1, 64},
                                           HiddenCase{"no clip name", "", 0.25f, 16}));

TEST(AutoHiddenObject, EveryEnablingPlaysTheStateAgainAndWaitsAgain) {
    Engine engine;
    Popup p = MakePopup("Show", 0.25f);
    EXPECT_TRUE(p.animator->IsInState("Show"));
    // (0.5 + 0.25) * 64 = 48.
    EXPECT_EQ(FramesUntilHidden(engine, *p.go, 200), 48);

    p.go->SetActive(true);
    EXPECT_TRUE(p.animator->IsInState("Show"));
    // 16 frames are 0.25 s, half of the clip, so a scale growing from 0 to 1 stands at 0.5. A clip
    // resumed from its earlier end would already be at 1.
    engine.RunFrames(16, kFrame);
    EXPECT_FLOAT_EQ(p.go->transform().localScale().x, 0.5f);  // the clip runs from its start
    // Switched off and on in the middle of the wait, the popup must again take all 48 frames and
    // not the 32 that were left.
    p.go->SetActive(false);
    p.go->SetActive(true);
    EXPECT_EQ(FramesUntilHidden(engine, *p.go, 200), 48);
}

TEST(AutoHiddenObject, HideDeactivatesAtOnce) {
    Engine engine;
    Popup p = MakePopup("Show", 1);
    // Called before a frame has run, so the wait begun by the first enabling is still pending. It
    // must not shorten the next one, which takes the full 96 frames.
    p.hidden->Hide();
    EXPECT_FALSE(p.go->activeSelf());
    p.go->SetActive(true);
    EXPECT_EQ(FramesUntilHidden(engine, *p.go, 200), 96);
}

}  // namespace
