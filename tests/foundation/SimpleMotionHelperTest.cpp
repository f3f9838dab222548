// SimpleMotionHelper: a motion played on enabling that puts its panel away when done.

#include <gtest/gtest.h>

#include "foundation/SimpleMotionHelper.h"
#include "platform/core/World.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/SimpleMotion.h"
#include "platform/ui/UIFactory.h"

using namespace zorvik;

namespace {

// The motion lasts 0.25 s, which is exactly 16 of these frames; the frame counts below are chosen
// around that number.
constexpr float kFrame = 1.0f / 64.0f;

struct Panel {
    GameObject* go = nullptr;
    SimpleMotion* motion = nullptr;
    SimpleMotionHelper* helper = nullptr;
};

// The helper is given no motion, so it has to find the one on its own object. AutoPlay can be set
// after adding the helper because Build delays the wake-ups until the whole panel is ready.
Panel MakePanel(bool autoPlay) {
    Panel p;
    World::Current().Build([&] {
        Canvas& canvas = UIFactory::CreateCanvas("Popups");
        p.go = &UIFactory::CreateUIObject("Notice", &canvas.transform());
        p.motion = &p.go->AddComponent<SimpleMotion>();
        p.motion->SetDuration(0.25f);
        p.motion->SetEase(Ease::Linear);
        p.helper = &p.go->AddComponent<SimpleMotionHelper>();
        p.helper->AutoPlay = autoPlay;
    });
    return p;
}

TEST(SimpleMotionHelper, AutoPlayPlaysOnTheFirstFrameAndTheEndPutsThePanelAwayAtRest) {
    Engine engine;
    Panel p = MakePanel(true);
    engine.Frame(kFrame);
    EXPECT_EQ(p.helper->motion.Get(), p.motion);
    EXPECT_TRUE(p.motion->isPlaying());
    // Nine frames have now run, a little over half of the motion, so the fade is still under way.
    engine.RunFrames(8, kFrame);
    EXPECT_LT(p.go->GetComponent<CanvasGroup>()->alpha(), 1);  // fading in
    // That makes 25 frames, well past the end. The panel must be hidden but back at full alpha and
    // scale, so that it looks normal if it is shown again without a motion.
    engine.RunFrames(16, kFrame);
    EXPECT_FALSE(p.go->activeSelf());
    EXPECT_EQ(p.motion->phase(), SimpleMotion::Phase::Idle);
    EXPECT_EQ(p.go->GetComponent<CanvasGroup>()->alpha(), 1);
    EXPECT_EQ(p.go->transform().localScale(), Vector3::one());
}

TEST(SimpleMotionHelper, EveryEnablingPlaysAgain) {
    Engine engine;
    Panel p = MakePanel(true);
    engine.RunFrames(30, kFrame);
    ASSERT_FALSE(p.go->activeSelf());
    p.go->SetActive(true);
    // Enabling starts the motion within the SetActive call, with no frame in between.
    EXPECT_TRUE(p.motion->isPlaying());
    engine.RunFrames(30, kFrame);
    EXPECT_FALSE(p.go->activeSelf());
}

// Eight frames are half of the motion. Only the helper component is disabled, yet the whole panel
// goes inactive and its half-faded look is undone, just as at a normal end.
TEST(SimpleMotionHelper, DisablingTheHelperMidwayResetsAndDeactivates) {
    Engine engine;
    Panel p = MakePanel(true);
    engine.RunFrames(8, kFrame);
    ASSERT_TRUE(p.motion->isPlaying());
    p.helper->SetEnabled(false);
    EXPECT_FALSE(p.go->activeSelf());
    EXPECT_FALSE(p.motion->isPlaying());
    EXPECT_EQ(p.go->GetComponent<CanvasGroup>()->alpha(), 1);
    EXPECT_EQ(p.go->transform().localScale(), Vector3::one());
}

// AutoPlay governs the start alone. The helper still reacts to the end of a motion that somebody
// else opened, so the panel is hidden after 20 frames.
TEST(SimpleMotionHelper, WithoutAutoPlayTheMotionWaitsButItsEndStillPutsThePanelAway) {
    Engine engine;
    Panel p = MakePanel(false);
    engine.RunFrames(8, kFrame);
    EXPECT_FALSE(p.motion->isPlaying());
    EXPECT_TRUE(p.go->activeSelf());
    p.motion->Open("by hand");
    engine.RunFrames(20, kFrame);
    EXPECT_FALSE(p.go->activeSelf());
}

TEST(SimpleMotionHelper, DestroyingThePanelMidwayIsQuiet) {
    Engine engine;
    Panel p = MakePanel(true);
    engine.RunFrames(4, kFrame);
    // The Ref can still be tested once the panel is gone, whereas the raw pointers in Panel must
    // not be used after that.
    Ref<GameObject> go(p.go);
    Destroy(*p.go);
    engine.Frame(kFrame);
    EXPECT_FALSE(go);
}

}  // namespace
