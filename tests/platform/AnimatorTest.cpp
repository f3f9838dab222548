// Animator: states, parameters, transitions, clip events, overrides and rebinding.

#include <gtest/gtest.h>

#include <memory>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/runtime/Engine.h"

using namespace zorvik;

namespace {

// Counts the animation events it receives.
class EventProbe : public Behaviour {
    ZV_COMPONENT(EventProbe)
public:
    int ends = 0;
    int starts = 0;
    int middles = 0;
    // When set, OnEnd destroys the object that carries this probe.
    bool destroyOnEnd = false;
    // When not empty, names the state OnEnd switches the animator to.
    std::string playOnEnd;

protected:
    // Clip events and SendMessage find their receivers by name, so these strings must match the
    // names used in Clip().
    void Awake() override {
        Expose("OnEnd", &EventProbe::OnEnd);
        Expose("OnStart", &EventProbe::OnStart);
        Expose("OnMiddle", &EventProbe::OnMiddle);
    }
    void OnEnd() {
        // The count comes first, because the branch below may destroy this probe together with its
        // object.
        ++ends;
        if (destroyOnEnd) {
            DestroyImmediate(gameObject());
            // After DestroyImmediate the probe itself is gone, so nothing here may touch a member
            // or look up a component any more.
            return;
        }
        if (!playOnEnd.empty()) GetComponent<Animator>()->Play(playOnEnd);
    }
    void OnStart() { ++starts; }
    void OnMiddle() { ++middles; }
};

// Frames of 1/64 s: exact in binary, so clip ends fall on frame boundaries.
constexpr float kFrame = 1.0f / 64.0f;

// Builds a clip that moves the child "Body" in a straight line from the origin to endPosition and
// fires one event at its start, middle and end. With a length of 0.5 s, OnMiddle falls on frame 16
// and OnEnd on frame 32.
ClipPtr Clip(const std::string& name, float length, bool loop, Vector3 endPosition = {0, 2, 0}) {
    auto c = std::make_shared<AnimationClip>(name, length, loop);
    c->AddKey("Body", AnimProperty::LocalPosition, 0, Vector3{0, 0, 0})
        .AddKey("Body", AnimProperty::LocalPosition, length, endPosition)
        .AddEvent(0, "OnStart")
        .AddEvent(length * 0.5f, "OnMiddle")
        .AddEvent(length, "OnEnd");
    return c;
}

// Plain pointers into one animated object. The world owns what they point to, so they must not be
// used once the object is destroyed.
struct Rig {
    GameObject* root = nullptr;
    Transform* body = nullptr;
    Animator* animator = nullptr;
    EventProbe* probe = nullptr;
};

// Creates "Player" with a child "Body", a probe and an animator, all inside one Build block, so
// the parts and the controller are in place together before any frame runs.
Rig MakeRig(std::shared_ptr<const AnimatorController> controller) {
    Rig r;
    World::Current().Build([&] {
        r.root = &GameObject::Create("Player");
        r.body = &GameObject::Create("Body", &r.root->transform()).transform();
        // The clips here do not start or end at this position, so a test can tell a restored pose
        // from one a clip has written.
        r.body->SetLocalPosition({1, 2, 3});
        r.probe = &r.root->AddComponent<EventProbe>();
        r.animator = &r.root->AddComponent<Animator>();
        r.animator->SetController(std::move(controller));
    });
    return r;
}

// Wraps a clip in a controller whose only state is "Main", which an animator therefore starts in.
// The state's name differs from the clip's, and overrides go by the clip's name.
std::shared_ptr<AnimatorController> OneState(ClipPtr clip) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Main", std::move(clip));
    return c;
}

}  // namespace

TEST(Animator, ANonLoopingClipFiresItsEndEventOnceAndHoldsItsLastPose) {
    Engine engine;
    Rig r = MakeRig(OneState(Clip("Jump", 0.5f, false)));
    engine.RunFrames(128, kFrame);  // 2 s
    EXPECT_EQ(r.probe->starts, 1);
    EXPECT_EQ(r.probe->middles, 1);
    EXPECT_EQ(r.probe->ends, 1);
    // The run lasts four times the clip's length, so the pose has to be held and not merely passed
    // through on the last frame.
    EXPECT_EQ(r.body->localPosition(), Vector3(0, 2, 0));
}

TEST(Animator, ALoopingClipFiresEachEventOncePerPass) {
    Engine engine;
    Rig r = MakeRig(OneState(Clip("Spin", 0.5f, true)));
    engine.RunFrames(112, kFrame);  // 1.75 s: three whole passes and half of a fourth
    EXPECT_EQ(r.probe->ends, 3);
    // The starts fall at 0, 0.5, 1.0 and 1.5 s, one more than the ends at 0.5, 1.0 and 1.5 s.
    EXPECT_EQ(r.probe->starts, 4);
    // The fourth middle lies at 1.75 s, exactly where the last frame ends, so an event on the
    // boundary counts as reached.
    EXPECT_EQ(r.probe->middles, 4);
}

TEST(Animator, ALongFrameStillFiresEveryPassedEvent) {
    Engine engine;
    Rig r = MakeRig(OneState(Clip("Spin", 0.5f, true)));
    // One step covers two and a half passes. The ends at 0.5 and 1.0 s and the middles at 0.25,
    // 0.75 and 1.25 s must all fire within it.
    r.animator->Update(1.25f);
    EXPECT_EQ(r.probe->ends, 2);
    EXPECT_EQ(r.probe->middles, 3);
}

TEST(Animator, PlaySwitchesStateAtOnceAndRestartsItsClip) {
    Engine engine;
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Idle", Clip("Idle", 1.0f, true, {0, 0, 0}));
    c->AddState("Wave", Clip("Wave", 1.0f, false, {4, 0, 0}));
    Rig r = MakeRig(c);
    engine.RunFrames(8, kFrame);
    EXPECT_EQ(r.animator->currentStateName(), "Idle");
    // The second argument is the point in the clip to start from, as a share of its length. The
    // clip is 1 s long, so playback begins at 0.5 s.
    r.animator->Play("Wave", 0.5f);
    EXPECT_TRUE(r.animator->IsInState("Wave"));
    // Taken after Play and before the next frame, so only an end reached by "Wave" is counted
    // below.
    int endsBefore = r.probe->ends;
    engine.Frame(kFrame);
    // One frame further the clip stands at 0.515625 of its path to x = 4, which is 2.0625.
    EXPECT_NEAR(r.body->localPosition().x, 4 * (0.5f + kFrame), 1e-4f);
    engine.RunFrames(40, kFrame);
    // In all 41 frames have passed since the start at 0.5 s, which makes about 1.14 s. The clip
    // has gone past its end and fired the event once.
    EXPECT_EQ(r.probe->ends, endsBefore + 1);
    r.animator->Play("Nowhere");  // logged, ignored
    EXPECT_TRUE(r.animator->IsInState("Wave"));
}

TEST(Animator, ATriggerStartsAStateOnceAndExitTimeLeadsBack) {
    Engine engine;
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("PlayerJump", AnimatorParameterType::Trigger);
    // A state may have no clip; it then only waits for a transition.
    c->AddState("Idle", nullptr);
    c->AddState("PlayerJump", Clip("PlayerJump", 0.25f, false));
    c->AddAnyStateTransition("PlayerJump").If("PlayerJump");
    // This transition has no condition. It is taken once the clip has played through one full
    // length.
    c->AddTransition("PlayerJump", "Idle").ExitTime(1);
    Rig r = MakeRig(c);
    engine.Frame(kFrame);
    EXPECT_TRUE(r.animator->IsInState("Idle"));
    r.animator->SetTrigger("PlayerJump");
    engine.Frame(kFrame);
    EXPECT_TRUE(r.animator->IsInState("PlayerJump"));
    EXPECT_FALSE(r.animator->GetBool("PlayerJump"));  // consumed
    // 20 frames are about 0.31 s, enough for the 0.25 s clip to end and the exit transition to
    // follow.
    engine.RunFrames(20, kFrame);
    EXPECT_TRUE(r.animator->IsInState("Idle"));
    EXPECT_EQ(r.probe->ends, 1);
    engine.RunFrames(20, kFrame);
    EXPECT_EQ(r.probe->ends, 1);  // the consumed trigger does not jump again
}

TEST(Animator, ConditionsOverBoolsIntsAndFloatsChooseTheNextState) {
    Engine engine;
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Running_Jump", AnimatorParameterType::Bool);
    c->AddParameter("Pose", AnimatorParameterType::Int);
    c->AddParameter("Speed", AnimatorParameterType::Float);
    c->AddState("Idle", nullptr);
    c->AddState("Run", nullptr);
    c->AddState("Pose2", nullptr);
    // Both conditions must hold at once: the bool alone, with Speed still at 0, does not leave
    // Idle.
    c->AddTransition("Idle", "Run").If("Running_Jump").When("Speed", AnimatorConditionMode::Greater, 0.5f);
    c->AddTransition("Run", "Idle").IfNot("Running_Jump");
    c->AddTransition("Idle", "Pose2").When("Pose", AnimatorConditionMode::Equals, 2);
    Rig r = MakeRig(c);
    r.animator->SetBool("Running_Jump", true);
    // The animator is stepped directly, so each check sees the result of one evaluation of the
    // transitions.
    r.animator->Update(kFrame);
    EXPECT_TRUE(r.animator->IsInState("Idle"));  // the float is still too low
    r.animator->SetFloat("Speed", 1);
    r.animator->Update(kFrame);
    EXPECT_TRUE(r.animator->IsInState("Run"));
    // Speed stays at 1 from here on, so back in Idle it is the bool alone that keeps the animator
    // from running again.
    r.animator->SetBool("Running_Jump", false);
    r.animator->Update(kFrame);
    EXPECT_TRUE(r.animator->IsInState("Idle"));
    r.animator->SetInteger("Pose", 2);
    r.animator->Update(kFrame);
    EXPECT_TRUE(r.animator->IsInState("Pose2"));
    EXPECT_EQ(r.animator->GetInteger("Pose"), 2);
}

TEST(Animator, AnOverrideReplacesTheClipItsLengthAndItsEvents) {
    Engine engine;
    Rig r = MakeRig(OneState(Clip("PlayerJump", 1.0f, false)));
    ClipPtr shortJump = Clip("CatJump", 0.25f, false);
    AnimationClipOverrides overrides;
    // Fills the table with one entry for each clip of the controller, listed under the original
    // clip's name.
    r.animator->GetOverrides(overrides);
    ASSERT_EQ(overrides.size(), 1u);
    EXPECT_EQ(overrides[0].name, "PlayerJump");
    overrides["PlayerJump"] = shortJump;
    // Editing the table changes only the local copy; the animator takes the new clip over with
    // this call.
    r.animator->ApplyOverrides(overrides);
    r.animator->Play("Main");

    ASSERT_EQ(r.animator->clips().size(), 1u);
    EXPECT_EQ(r.animator->clips()[0]->name(), "CatJump");
    EXPECT_FLOAT_EQ(r.animator->clips()[0]->length(), 0.25f);
    engine.RunFrames(16, kFrame);  // exactly the short clip's length
    // After 0.25 s the original clip of 1 s would be a quarter through, so this end event can only
    // come from the replacement.
    EXPECT_EQ(r.probe->ends, 1);

    // A null override removes the replacement, and the original clip with its length is back.
    r.animator->SetOverride("PlayerJump", nullptr);
    EXPECT_FLOAT_EQ(r.animator->clips()[0]->length(), 1.0f);
}

TEST(Animator, RebindRestoresThePoseStateAndParameters) {
    Engine engine;
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Jump_b", AnimatorParameterType::Bool);
    c->AddState("Idle", nullptr);
    c->AddState("Hop", Clip("Hop", 0.5f, false, {0, 5, 0}));
    c->AddTransition("Idle", "Hop").If("Jump_b");
    Rig r = MakeRig(c);
    r.animator->SetBool("Jump_b", true);
    engine.RunFrames(10, kFrame);
    ASSERT_TRUE(r.animator->IsInState("Hop"));
    // Makes sure the clip has really moved the body, since otherwise the restored position below
    // would prove nothing.
    ASSERT_NE(r.body->localPosition(), Vector3(1, 2, 3));
    r.animator->Rebind();
    // Rebind brings back the position the body was built with, not the clip's first key at the
    // origin. No frame runs in between, so the reset takes effect at once.
    EXPECT_EQ(r.body->localPosition(), Vector3(1, 2, 3));
    EXPECT_TRUE(r.animator->IsInState("Idle"));
    EXPECT_FALSE(r.animator->GetBool("Jump_b"));
}

TEST(Animator, DisablingFreezesThePoseAndDeactivatingStartsOver) {
    Engine engine;
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Idle", nullptr);
    c->AddState("Slide", Clip("Slide", 1.0f, false, {8, 0, 0}));
    Rig r = MakeRig(c);
    r.animator->Play("Slide");
    engine.RunFrames(16, kFrame);
    // After 16 frames, a quarter of the clip, x is about 2 on the way to 8.
    Vector3 frozen = r.body->localPosition();
    r.animator->SetEnabled(false);
    engine.RunFrames(16, kFrame);
    EXPECT_EQ(r.body->localPosition(), frozen);
    // Enabling carries on from the frozen point, so one more frame moves x by another 0.125.
    // Deactivating the object below returns the animator to its first state instead.
    r.animator->SetEnabled(true);
    engine.Frame(kFrame);
    EXPECT_TRUE(r.animator->IsInState("Slide"));
    EXPECT_GT(r.body->localPosition().x, frozen.x);
    r.root->SetActive(false);
    r.root->SetActive(true);
    EXPECT_TRUE(r.animator->IsInState("Idle"));
}

namespace {

// Plays a state from its OnEnable; placed before the animator on the object, so
// its OnEnable runs before the animator's own.
class PlayOnEnable : public Behaviour {
    ZV_COMPONENT(PlayOnEnable)
public:
    std::string state;

protected:
    void OnEnable() override {
        // The animator is looked up on each call and may be absent, in which case nothing is
        // played.
        if (Animator* a = GetComponent<Animator>()) a->Play(state);
    }
};

}  // namespace

TEST(Animator, AStatePlayedBySiblingOnEnableSurvivesTheStartOverOfReactivation) {
    Engine engine;
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Idle", nullptr);
    c->AddState("Show", Clip("Show", 1.0f, false));
    GameObject* root = nullptr;
    Animator* animator = nullptr;
    World::Current().Build([&] {
        root = &GameObject::Create("Popup");
        GameObject::Create("Body", &root->transform());
        // The state name is assigned after the component has been added. This works because
        // OnEnable runs only when the Build block is finished, by which time the animator below
        // exists as well.
        root->AddComponent<PlayOnEnable>().state = "Show";
        animator = &root->AddComponent<Animator>();
        animator->SetController(c);
    });
    EXPECT_TRUE(animator->IsInState("Show"));
    // Leaves "Show" on purpose, so that finding it again after the reactivation can only be the
    // work of the sibling's OnEnable.
    animator->Play("Idle");
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_TRUE(animator->IsInState("Show"));
    // A start over put off until the first update would show up only now, so the state is checked
    // once more after some frames.
    engine.RunFrames(8, kFrame);
    EXPECT_TRUE(animator->IsInState("Show"));
}

TEST(Animator, EventReceiversMayDestroyTheObjectOrSwitchTheState) {
    Engine engine;
    auto c = std::make_shared<AnimatorController>();
    c->AddState("A", Clip("A", 0.25f, true));
    c->AddState("B", Clip("B", 0.25f, true));
    Rig r = MakeRig(c);
    r.probe->playOnEnd = "B";
    // 16 frames are exactly the 0.25 s of A, so its end event fires on the last one. B has had no
    // time to reach an end, which keeps the count at 1.
    engine.RunFrames(16, kFrame);
    EXPECT_TRUE(r.animator->IsInState("B"));
    EXPECT_EQ(r.probe->ends, 1);

    Rig doomed = MakeRig(OneState(Clip("Once", 0.25f, false)));
    doomed.probe->destroyOnEnd = true;
    Ref<GameObject> handle(doomed.root);
    // This runs twice the clip's length, so frames also pass after the object was destroyed in the
    // middle of its own animation.
    engine.RunFrames(32, kFrame);
    EXPECT_FALSE(handle);
}

TEST(Animator, ACopyFromATemplateAnimatesItsOwnChildren) {
    Engine engine;
    GameObject& tpl = engine.world().CreateTemplate("Trap");
    GameObject::Create("Body", &tpl.transform());
    // The controller is set on the template, and both copies made below take it over.
    tpl.AddComponent<Animator>().SetController(OneState(Clip("Up", 0.25f, false)));
    GameObject& a = Instantiate(tpl);
    GameObject& b = Instantiate(tpl);
    // With its animator off, b stands still. If a's animation reached any child but its own, b's
    // or the template's body would move.
    b.GetComponent<Animator>()->SetEnabled(false);
    engine.RunFrames(32, kFrame);
    EXPECT_EQ(a.transform().Find("Body")->localPosition(), Vector3(0, 2, 0));
    EXPECT_EQ(b.transform().Find("Body")->localPosition(), Vector3::zero());
    EXPECT_EQ(tpl.transform().Find("Body")->localPosition(), Vector3::zero());
}

TEST(Animator, TracksDriveScaleRotationAndActivationOfTheObjectItself) {
    Engine engine;
    auto clip = std::make_shared<AnimationClip>("Pop", 1.0f);
    clip->AddKey("", AnimProperty::LocalScale, 0, Vector3{1, 1, 1})
        .AddKey("", AnimProperty::LocalScale, 1, Vector3{3, 3, 3})
        .AddKey("", AnimProperty::LocalEulerAngles, 0, Vector3{0, 0, 0})
        .AddKey("", AnimProperty::LocalEulerAngles, 1, Vector3{0, 90, 0})
        .AddKey("Body", AnimProperty::Active, 0, true)
        .AddKey("Body", AnimProperty::Active, 0.5f, false);
    Rig r = MakeRig(OneState(clip));
    r.animator->Update(0.25f);
    // At a quarter of the clip the scale is 1 + 2 * 0.25 = 1.5 and the turn is 90 * 0.25 = 22.5
    // degrees.
    EXPECT_EQ(r.root->transform().localScale(), Vector3(1.5f, 1.5f, 1.5f));
    EXPECT_NEAR(r.root->transform().localEulerAngles().y, 22.5f, 1e-3f);
    // Activation is not blended: the value of the last key passed holds. At 0.25 s that is still
    // true, and at 0.75 s, after the second step, it is false.
    EXPECT_TRUE(r.body->gameObject().activeSelf());
    r.animator->Update(0.5f);
    EXPECT_FALSE(r.body->gameObject().activeSelf());
}

TEST(Animator, SendMessageStopsWhenAReceiverDestroysItsObject) {
    Engine engine;
    GameObject& go = GameObject::Create("Doomed");
    auto& first = go.AddComponent<EventProbe>();
    go.AddComponent<EventProbe>();  // a second receiver that must not be reached through freed memory
    first.destroyOnEnd = true;
    Ref<GameObject> handle(go);
    // The first probe destroys the object from inside its handler. The call still reports that a
    // receiver was found, and neither probe may be used afterwards.
    EXPECT_TRUE(go.SendMessage("OnEnd"));
    EXPECT_FALSE(handle);
}
