// How bodies move: gravity, forces, kinematic bodies, resting and being pushed out.

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Engine.h"

using namespace zorvik;

namespace {

// Builds a body on its own object. Tests that only check velocity or free motion pass solid =
// false, so there is no collider and no push-out can disturb the numbers. The collider keeps its
// default size, a unit box, so a body's faces lie 0.5 from its position. Gravity stays on unless
// the test turns it off.
Rigidbody& MakeBody(const std::string& name, Vector3 position, bool kinematic, bool solid = true) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetPosition(position);
    auto& rb = go.AddComponent<Rigidbody>();
    rb.SetIsKinematic(kinematic);
    if (solid) go.AddComponent<BoxCollider>();
    return rb;
}

// Has no Rigidbody, so gravity and forces never move it. Returns the collider rather than the
// object so a test can turn it into a trigger or disable it.
BoxCollider& MakeStatic(Vector3 position, Vector3 size) {
    GameObject& go = GameObject::Create("Static");
    go.transform().SetPosition(position);
    auto& box = go.AddComponent<BoxCollider>();
    box.SetSize(size);
    return box;
}

// The expected values count on one frame of 0.02 s being exactly one physics step.
void Step(Engine& engine, int steps = 1) { engine.RunFrames(steps, 0.02f); }

}  // namespace

TEST(PhysicsBodies, GravityIsMutableAndAChangeTakesEffectAtTheNextStep) {
    Engine engine;
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
    Rigidbody& rb = MakeBody("Body", {0, 100, 0}, false);
    Step(engine);
    EXPECT_NEAR(rb.velocity().y, -9.81f * 0.02f, 1e-5f);
    Physics::SetGravity({0, -50, 0});
    // Clearing the speed first leaves just one step of the new gravity to read: -50 * 0.02 = -1.
    rb.SetVelocity({});
    Step(engine);
    EXPECT_NEAR(rb.velocity().y, -1.0f, 1e-5f);
    // Gravity is a full vector, not a downward strength: 2 * 0.02 = 0.04 along x.
    Physics::SetGravity({2, 0, 0});
    rb.SetVelocity({});
    Step(engine);
    EXPECT_NEAR(rb.velocity().x, 0.04f, 1e-5f);
}

TEST(PhysicsBodies, ANewEngineStartsWithTheDefaultGravity) {
    {
        // Gravity is set through static calls, so a value from one engine could leak into the
        // next. The inner scope ends this engine before the second one is built.
        Engine engine;
        Physics::SetGravity({0, -50, 0});
    }
    Engine engine;
    EXPECT_EQ(Physics::gravity(), Physics::kDefaultGravity);
}

// Both modes change the velocity inside AddForce itself, so the results are read without running a
// step. The impulse gives 20 / 5 = 4.
TEST(PhysicsBodies, VelocityChangeIgnoresMassAndImpulseDividesByIt) {
    Engine engine;
    Rigidbody& light = MakeBody("Light", {0, 0, 0}, false, false);
    Rigidbody& heavy = MakeBody("Heavy", {10, 0, 0}, false, false);
    heavy.SetMass(5);
    light.AddForce({0, 20, 0}, ForceMode::VelocityChange);
    heavy.AddForce({0, 20, 0}, ForceMode::VelocityChange);
    EXPECT_EQ(light.velocity(), Vector3(0, 20, 0));
    EXPECT_EQ(heavy.velocity(), Vector3(0, 20, 0));
    heavy.SetVelocity({});
    heavy.AddForce({0, 20, 0}, ForceMode::Impulse);
    EXPECT_EQ(heavy.velocity(), Vector3(0, 4, 0));
}

TEST(PhysicsBodies, ForcesActOverTheStepAndKinematicBodiesIgnoreThem) {
    Engine engine;
    Rigidbody& rb = MakeBody("Body", {0, 0, 0}, false, false);
    rb.SetUseGravity(false);
    rb.SetMass(2);
    rb.AddForce({10, 0, 0});                               // 5 units/s² for one step
    // Acceleration leaves the mass of 2 out of account: 3 * 0.02 = 0.06, where a plain force would
    // give half of that.
    rb.AddForce({0, 0, 3}, ForceMode::Acceleration);
    Step(engine);
    EXPECT_NEAR(rb.velocity().x, 0.1f, 1e-6f);
    EXPECT_NEAR(rb.velocity().z, 0.06f, 1e-6f);
    Step(engine);
    EXPECT_NEAR(rb.velocity().x, 0.1f, 1e-6f);             // spent after one step

    Rigidbody& k = MakeBody("Kinematic", {5, 5, 5}, true, false);
    k.AddForce({0, 100, 0}, ForceMode::VelocityChange);
    // Five steps, so that gravity, which MakeBody leaves on, would show in the position if it
    // acted on kinematic bodies.
    Step(engine, 5);
    EXPECT_EQ(k.velocity(), Vector3::zero());
    EXPECT_EQ(k.position(), Vector3(5, 5, 5));              // no gravity either
}

// The exact peak is v² / 2g = 400 / 100 = 4. In steps, each one takes 1 off the speed, so the sum
// is 3.8 if velocity is updated before position and 4.2 if after; the tolerance admits both. For
// the same reason the height after 40 steps is 0.4 below or above the start, not zero.
TEST(PhysicsBodies, AnUpwardHopUnderStrongGravityPeaksNearFourUnits) {
    Engine engine;
    Physics::SetGravity({0, -50, 0});
    Rigidbody& rb = MakeBody("Player", {0, 0, 0}, false, false);
    rb.AddForce({0, 20, 0}, ForceMode::VelocityChange);
    float peak = 0;
    for (int i = 0; i < 40; ++i) {
        Step(engine);
        peak = std::max(peak, rb.position().y);
    }
    EXPECT_NEAR(peak, 4.0f, 0.25f);
    EXPECT_NEAR(rb.position().y, 0.0f, 0.5f);  // back down after 0.8 s
}

TEST(PhysicsBodies, AFallingBodyComesToRestOnAKinematicPlatform) {
    Engine engine;
    Rigidbody& platform = MakeBody("Platform", {0, 0, 0}, true);
    platform.GetComponent<BoxCollider>()->SetSize({4, 1, 4});
    Rigidbody& player = MakeBody("Player", {0, 5, 0}, false);
    // Falls at least 0.4 units per step, so the body arrives with real speed and the 100 steps
    // leave it ample time to settle.
    player.SetVelocity({0, -20, 0});
    Step(engine, 100);
    EXPECT_NEAR(player.position().y, 1.0f, 0.02f);  // standing on the top face at y = 0.5
    // One step of gravity adds about 0.196, so the tolerance allows a resting body to carry that
    // much when it is read.
    EXPECT_NEAR(player.velocity().y, 0.0f, 0.25f);
    // The push-out moves the dynamic side alone; a kinematic body gives no ground, however hard it
    // is hit.
    EXPECT_EQ(platform.position(), Vector3::zero());
}

TEST(PhysicsBodies, PushOutFollowsTheAxisOfLeastPenetrationAndStopsThatVelocity) {
    Engine engine;
    MakeStatic({0, 0, 0}, {1, 10, 10});  // a wall facing x
    // The wall's face is at x = 0.5, so the body starts 0.1 deep and one step at speed -1 makes it
    // 0.12. Along y and z the overlap is over five units, so x is the way out, back to 0.5 + 0.5 =
    // 1. Only the x velocity is cancelled.
    Rigidbody& rb = MakeBody("Body", {0.9f, 0, 0}, false);
    rb.SetUseGravity(false);
    rb.SetVelocity({-1, 0, 2});
    Step(engine);
    EXPECT_NEAR(rb.position().x, 1.0f, 1e-4f);
    EXPECT_EQ(rb.velocity().x, 0.0f);
    EXPECT_NEAR(rb.velocity().z, 2.0f, 1e-6f);  // sliding along the wall goes on
}

TEST(PhysicsBodies, TriggersDoNotPushAndFrozenAxesDoNotMove) {
    Engine engine;
    MakeStatic({0, 0, 0}, {10, 1, 10}).SetIsTrigger(true);
    Rigidbody& rb = MakeBody("Body", {0, 0.5f, 0}, false);
    Step(engine, 10);
    // Ten steps of gravity drop it by roughly 0.2. A solid box would instead have lifted it to y =
    // 1, clear of the top face.
    EXPECT_LT(rb.position().y, 0.4f);  // fell through the trigger

    Rigidbody& frozen = MakeBody("Frozen", {20, 0, 0}, false);
    // Gravity is still on for this body, so the frozen axis is what holds it. At x = 20 it is well
    // clear of the trigger, which ends at x = 5.
    frozen.SetConstraints(kFreezePositionY);
    Step(engine, 10);
    EXPECT_EQ(frozen.position(), Vector3(20, 0, 0));
}

TEST(PhysicsBodies, ABodyMovedByItsParentIsIntegratedFromWhereItNowIs) {
    Engine engine;
    GameObject& plane = GameObject::Create("Plane");
    Rigidbody& rb = MakeBody("Player", {0, 0, 0}, false, false);
    rb.SetUseGravity(false);
    rb.transform().SetParent(&plane.transform());
    // Moving the parent carries the body along without the physics being told. The step must start
    // from the transform's present position; a position remembered from before would pull the body
    // back to x = 0.
    plane.transform().SetPosition({3, 0, 0});
    rb.SetVelocity({0, 0, 1});
    Step(engine);
    EXPECT_NEAR(rb.position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(rb.position().z, 0.02f, 1e-5f);
}

TEST(PhysicsBodies, MovePositionOfAKinematicBodyAppliesAtTheStep) {
    Engine engine;
    Rigidbody& rb = MakeBody("Body", {0, 0, 0}, true);
    rb.MovePosition({1, 2, 3});
    // The target is only noted by the call; the body stays where it was until the step carries it
    // out.
    EXPECT_EQ(rb.position(), Vector3::zero());
    Step(engine);
    EXPECT_EQ(rb.position(), Vector3(1, 2, 3));
}

// Size times scale gives {4, 2, 1}, and the quarter turn about y swaps x and z to {1, 2, 4}. The
// centre offset of 0.5 is scaled to 1, and the mirrored pivot takes x from 2 to -2. Mirroring must
// flip the position without making a size negative. No step runs, so the bounds follow the
// transforms directly.
TEST(PhysicsBodies, BoundsEncloseTheRotatedScaledAndMirroredBox) {
    Engine engine;
    GameObject& pivot = GameObject::Create("Pivot");
    pivot.transform().SetLocalScale({-1, 1, 1});  // a mirrored view
    GameObject& go = GameObject::Create("Box", &pivot.transform());
    go.transform().SetLocalPosition({2, 0, 0});
    go.transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    go.transform().SetLocalScale({1, 2, 1});
    auto& box = go.AddComponent<BoxCollider>();
    box.SetSize({4, 1, 1});
    box.SetCenter({0, 0.5f, 0});
    Bounds b = box.bounds();
    EXPECT_EQ(b.center, Vector3(-2, 1, 0));
    EXPECT_EQ(b.size(), Vector3(1, 2, 4));
}

// The answer follows the hierarchy as it stands at the call: adding a nearer body or cutting the
// parent link changes it at once, with no step in between.
TEST(PhysicsBodies, AttachedRigidbodyIsTheNearestOnTheObjectOrAnAncestor) {
    Engine engine;
    GameObject& root = GameObject::Create("Root");
    auto& rootBody = root.AddComponent<Rigidbody>();
    GameObject& mid = GameObject::Create("Mid", &root.transform());
    GameObject& leaf = GameObject::Create("Leaf", &mid.transform());
    auto& box = leaf.AddComponent<BoxCollider>();
    EXPECT_EQ(box.attachedRigidbody(), &rootBody);
    auto& midBody = mid.AddComponent<Rigidbody>();
    EXPECT_EQ(box.attachedRigidbody(), &midBody);
    leaf.transform().SetParent(nullptr);
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
}

TEST(PhysicsBodies, OverlapBoxFindsLiveCollidersIncludingTouchingOnes) {
    Engine engine;
    BoxCollider& a = MakeStatic({0, 0, 0}, {1, 1, 1});
    BoxCollider& t = MakeStatic({1, 0, 0}, {1, 1, 1});
    t.SetIsTrigger(true);
    // Shares its box with the first collider, so only its disabled state can keep it out of the
    // result.
    BoxCollider& off = MakeStatic({0, 0, 0}, {1, 1, 1});
    off.SetEnabled(false);
    std::vector<Collider*> found;
    // The query spans x from 0.5 to 1.5 and meets the first box in the plane x = 0.5 alone, which
    // counts as overlap. Triggers are included unless the caller asks to ignore them.
    EXPECT_EQ(Physics::OverlapBox(Bounds({1, 0, 0}, {1, 1, 1}), found), 2);
    EXPECT_EQ(found, (std::vector<Collider*>{&a, &t}));
    found.clear();
    EXPECT_EQ(Physics::OverlapBox(Bounds({1, 0, 0}, {1, 1, 1}), found, QueryTriggerInteraction::Ignore), 1);
}

TEST(PhysicsBodies, AFastBodyDoesNotPassThroughAThinFloor) {
    Engine engine;
    MakeStatic({0, 0, 0}, {4, 0.1f, 4});
    Rigidbody& rb = MakeBody("Body", {0, 3, 0}, false);
    // Leaving gravity aside, the centre would go 3, 1.8, 0.6, -0.6. At 0.6 the body's bottom is
    // 0.05 above the floor and at -0.6 its top is 0.05 below it, so checking end positions alone
    // would never see an overlap.
    rb.SetVelocity({0, -60, 0});  // 1.2 units per step, more than body and floor together
    Step(engine, 20);
    EXPECT_NEAR(rb.position().y, 0.55f, 0.01f);
}

TEST(PhysicsBodies, AMovingKinematicBoxPushesARestingBodyAside) {
    Engine engine;
    MakeStatic({0, -0.5f, 0}, {20, 1, 20});  // the ground, top at y = 0
    Rigidbody& body = MakeBody("Body", {0, 0.5f, 0}, false);
    Rigidbody& pusher = MakeBody("Pusher", {-2, 0.5f, 0}, true);
    for (int i = 0; i < 50; ++i) {
        // Moved through the transform, not by a velocity. The gap of 1 closes after 20 steps and
        // the other 30 push the body 1.5 units.
        pusher.transform().SetPosition(pusher.position() + Vector3{0.05f, 0, 0});
        Step(engine);
    }
    // The pusher's right face is at 0.5 + 0.5; the body sits against it, still on the ground.
    EXPECT_NEAR(body.position().x, pusher.position().x + 1.0f, 0.01f);
    // Each step's overlap is about 0.05 along x but a full unit along y, so the body must go
    // sideways and not up over the pusher.
    EXPECT_NEAR(body.position().y, 0.5f, 0.02f);
}

namespace {
// Neighbouring boxes start overlapped by 0.7 in x and 0.3 in y, so bodies push each other from the
// first step and the outcome depends on the order in which pairs are handled. The positions are
// copied out as x, y, z triples because the bodies end with the engine.
std::vector<float> RunScene() {
    Engine engine;
    MakeStatic({0, -0.5f, 0}, {20, 1, 20});
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 6; ++i) {
        Rigidbody& rb = MakeBody("B", {0.3f * static_cast<float>(i), 1.0f + 0.7f * static_cast<float>(i), 0}, false);
        rb.SetVelocity({0.5f, 0, -0.25f * static_cast<float>(i)});
        bodies.push_back(&rb);
    }
    Step(engine, 120);
    std::vector<float> out;
    for (Rigidbody* rb : bodies) {
        Vector3 p = rb->position();
        out.insert(out.end(), {p.x, p.y, p.z});
    }
    return out;
}
}  // namespace

TEST(PhysicsBodies, TheSameSceneGivesTheSameResultBitForBit) {
    std::vector<float> first = RunScene();
    std::vector<float> second = RunScene();
    ASSERT_EQ(first.size(), second.size());
    // Compared exactly, without tolerance: a result that hung on memory addresses or on state left
    // by the first engine could differ in the last bits.
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;
    // Index 1 and every third after it are the heights. A box resting on the ground has its centre
    // at 0.5.
    for (std::size_t i = 1; i < first.size(); i += 3) EXPECT_GE(first[i], 0.49f) << "every body rests above the ground";
}
