// Which pairs of colliders report contacts, to whom, and when they end.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Engine.h"

using namespace zorvik;

namespace {

// Records the contact messages its object receives.
class ContactProbe : public Behaviour {
    ZV_COMPONENT(ContactProbe)
public:
    // Entries in order of arrival: the kind of message, a colon and the partner's object name.
    // Partners are told apart by name alone, so objects in one test need distinct names.
    std::vector<std::string> log;
    int Count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }

protected:
    // The name comes from the object that carries the other collider, which need not be the object
    // that carries its body.
    void OnTriggerEnter(Collider& other) override { log.push_back("TE:" + other.gameObject().name()); }
    void OnTriggerExit(Collider& other) override { log.push_back("TX:" + other.gameObject().name()); }
    void OnCollisionEnter(const Collision& c) override { log.push_back("CE:" + c.gameObject->name()); }
    void OnCollisionExit(const Collision& c) override { log.push_back("CX:" + c.gameObject->name()); }
};

// Static stands for having no Rigidbody at all, not for a setting on one.
enum class BodyKind { Static, Kinematic, Dynamic };

// Makes one participant with its own probe, so both sides of a contact can be checked. Gravity is
// off, which keeps a dynamic box in place until a test wants it to fall.
GameObject& MakeBox(const std::string& name, Vector3 position, BodyKind body, bool trigger, Vector3 size = Vector3::one()) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetPosition(position);
    if (body != BodyKind::Static) {
        auto& rb = go.AddComponent<Rigidbody>();
        rb.SetIsKinematic(body == BodyKind::Kinematic);
        rb.SetUseGravity(false);
    }
    auto& box = go.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
    go.AddComponent<ContactProbe>();
    return go;
}

// The object must carry a ContactProbe and still be alive. The reference points into the
// component, so it shows later messages too but ends with the object.
const std::vector<std::string>& Log(GameObject& go) { return go.GetComponent<ContactProbe>()->log; }

void Step(Engine& engine, int frames = 1) { engine.RunFrames(frames, 0.02f); }

}  // namespace

// One unordered pair of colliders, each given by its body kind and trigger flag. Both sides expect
// the same kind of message, so one result is enough.
struct PairCase {
    BodyKind a;
    bool aTrigger;
    BodyKind b;
    bool bTrigger;
    const char* expected;  // "", "T" (trigger) or "C" (collision)
};

class ContactRules : public ::testing::TestWithParam<PairCase> {};

TEST_P(ContactRules, ReportToBothSidesOnlyForQualifyingPairs) {
    const PairCase& p = GetParam();
    Engine engine;
    // Overlapping by half a unit, so a dynamic body stays in contact after being pushed out.
    GameObject& a = MakeBox("A", {0, 0, 0}, p.a, p.aTrigger);
    GameObject& b = MakeBox("B", {0.5f, 0, 0}, p.b, p.bTrigger);
    Step(engine, 3);
    // Held as a string so that the comparisons below look at the text and not at the pointer.
    std::string kind = p.expected;
    std::vector<std::string> wantA, wantB;
    // Three steps ran, yet each side expects a single entry: a repeated enter or a stray exit
    // fails the case just as a missing message does. An empty kind leaves both lists empty.
    if (kind == "T") wantA = {"TE:B"}, wantB = {"TE:A"};
    if (kind == "C") wantA = {"CE:B"}, wantB = {"CE:A"};
    EXPECT_EQ(Log(a), wantA);
    EXPECT_EQ(Log(b), wantB);
}

constexpr BodyKind S = BodyKind::Static, K = BodyKind::Kinematic, D = BodyKind::Dynamic;
constexpr bool Trig = true, Solid = false;

// Three body kinds, each trigger or solid, make six participants and so 6 * 7 / 2 = 21 unordered
// pairs, all listed. A pair with a trigger reports when either side has a body. Two solids report
// when either side is dynamic, so two kinematic solids stay silent.
INSTANTIATE_TEST_SUITE_P(AllPairs, ContactRules,
                         ::testing::Values(PairCase{S, Trig, S, Trig, ""}, PairCase{S, Trig, S, Solid, ""},
                                           PairCase{S, Trig, K, Trig, "T"}, PairCase{S, Trig, K, Solid, "T"},
                                           PairCase{S, Trig, D, Trig, "T"}, PairCase{S, Trig, D, Solid, "T"},
                                           PairCase{S, Solid, S, Solid, ""}, PairCase{S, Solid, K, Trig, "T"},
                                           PairCase{S, Solid, K, Solid, ""}, PairCase{S, Solid, D, Trig, "T"},
                                           PairCase{S, Solid, D, Solid, "C"}, PairCase{K, Trig, K, Trig, "T"},
                                           PairCase{K, Trig, K, Solid, "T"}, PairCase{K, Trig, D, Trig, "T"},
                                           PairCase{K, Trig, D, Solid, "T"}, PairCase{K, Solid, K, Solid, ""},
                                           PairCase{K, Solid, D, Trig, "T"}, PairCase{K, Solid, D, Solid, "C"},
                                           PairCase{D, Trig, D, Trig, "T"}, PairCase{D, Trig, D, Solid, "T"},
                                           PairCase{D, Solid, D, Solid, "C"}));

// The item has no Rigidbody, so its collider belongs to the plane's body. The two boxes overlap
// completely but share that body and make no contact. The small player box lies inside both of
// them.
TEST(PhysicsContacts, BodyOnAncestorHearsItsChildsContactsButNotItsOwnColliders) {
    Engine engine;
    GameObject& plane = GameObject::Create("Plane");
    plane.AddComponent<Rigidbody>().SetIsKinematic(true);
    plane.AddComponent<BoxCollider>();
    plane.AddComponent<ContactProbe>();
    GameObject& item = GameObject::Create("Item", &plane.transform());
    item.AddComponent<BoxCollider>().SetIsTrigger(true);
    item.AddComponent<ContactProbe>();
    GameObject& player = MakeBox("Player", {0.5f, 0, 0}, BodyKind::Kinematic, false, {0.2f, 0.2f, 0.2f});

    Step(engine, 2);
    // The plane's own solid box and the player's are both kinematic: no collision.
    // The item's trigger reports to the item and, through its body, to the plane.
    EXPECT_EQ(Log(item), std::vector<std::string>{"TE:Player"});
    EXPECT_EQ(Log(plane), std::vector<std::string>{"TE:Player"});
    // The player is told of the item, whose trigger it met, and not of the plane that owns the
    // body.
    EXPECT_EQ(Log(player), std::vector<std::string>{"TE:Item"});
}

TEST(PhysicsContacts, EnterOnceWhileOverlappingThenExitWhenApart) {
    Engine engine;
    GameObject& a = MakeBox("A", {0, 0, 0}, BodyKind::Kinematic, true);
    GameObject& b = MakeBox("B", {0.5f, 0, 0}, BodyKind::Static, false);
    // Ten steps of unbroken overlap still give one enter; there is no message for a contact that
    // goes on.
    Step(engine, 10);
    EXPECT_EQ(Log(a), std::vector<std::string>{"TE:B"});
    a.transform().SetPosition({5, 0, 0});
    Step(engine, 3);
    EXPECT_EQ(Log(a), (std::vector<std::string>{"TE:B", "TX:B"}));
    EXPECT_EQ(Log(b), (std::vector<std::string>{"TE:A", "TX:A"}));
    // The pair itself is forgotten as well, not just reported as ended.
    EXPECT_EQ(engine.GetModule<PhysicsWorld>()->contactCount(), 0u);
}

TEST(PhysicsContacts, BoxesThatOnlyTouchAreInContact) {
    Engine engine;
    GameObject& a = MakeBox("A", {0, 0, 0}, BodyKind::Kinematic, true);
    GameObject& touching = MakeBox("Touching", {1, 0, 0}, BodyKind::Static, false);      // faces meet at x = 0.5
    GameObject& apart = MakeBox("Apart", {0, 0, 1.01f}, BodyKind::Static, false);        // a hundredth away
    // The distance along z is 1.01 while the half sizes add up to 1, so that gap of 0.01 is enough
    // to keep a trigger silent.
    Step(engine);
    EXPECT_EQ(Log(a), std::vector<std::string>{"TE:Touching"});
    // The contact agrees with Bounds::Intersects, which also counts faces that merely meet.
    EXPECT_TRUE(a.GetComponent<BoxCollider>()->bounds().Intersects(touching.GetComponent<BoxCollider>()->bounds()));
    EXPECT_TRUE(Log(apart).empty());
}

TEST(PhysicsContacts, DeactivatingOneSideEndsTheContactForTheOther) {
    Engine engine;
    GameObject& a = MakeBox("A", {0, 0, 0}, BodyKind::Kinematic, true);
    GameObject& b = MakeBox("B", {0.5f, 0, 0}, BodyKind::Static, false);
    Step(engine);
    b.SetActive(false);
    // The exit goes out at the step after the deactivation, and only to the side that is still
    // active.
    Step(engine);
    EXPECT_EQ(Log(a), (std::vector<std::string>{"TE:B", "TX:B"}));
    EXPECT_EQ(Log(b), std::vector<std::string>{"TE:A"});  // inactive objects hear nothing
    b.SetActive(true);
    Step(engine);
    // The contact ended while B was inactive, so its return is announced as a new one.
    EXPECT_EQ(Log(a), (std::vector<std::string>{"TE:B", "TX:B", "TE:B"}));
}

TEST(PhysicsContacts, DisablingAColliderEndsItsContactsAndEnablingStartsThemAgain) {
    Engine engine;
    GameObject& a = MakeBox("A", {0, 0, 0}, BodyKind::Kinematic, true);
    GameObject& b = MakeBox("B", {0.5f, 0, 0}, BodyKind::Static, false);
    // Disabled before the first step, so the pair has never been in contact and B must hear
    // neither an enter nor an exit.
    a.GetComponent<BoxCollider>()->SetEnabled(false);
    Step(engine);
    EXPECT_TRUE(Log(b).empty());
    a.GetComponent<BoxCollider>()->SetEnabled(true);
    Step(engine);
    a.GetComponent<BoxCollider>()->SetEnabled(false);
    Step(engine);
    // Read from the partner, whose own collider never changed. The object stays active throughout;
    // switching off its collider alone is enough to end the contact.
    EXPECT_EQ(Log(b), (std::vector<std::string>{"TE:A", "TX:A"}));
}

TEST(PhysicsContacts, DestroyingOneSideEndsTheContactForTheOther) {
    Engine engine;
    GameObject& a = MakeBox("A", {0, 0, 0}, BodyKind::Kinematic, true);
    GameObject& b = MakeBox("B", {0.5f, 0, 0}, BodyKind::Static, false);
    Step(engine);
    Destroy(b);
    Step(engine, 3);
    // The exit still names B although B has been destroyed. B's own log went with it, so only A's
    // may be read here, and the further steps must not repeat the message.
    EXPECT_EQ(Log(a), (std::vector<std::string>{"TE:B", "TX:B"}));
    EXPECT_EQ(engine.GetModule<PhysicsWorld>()->contactCount(), 0u);
}

TEST(PhysicsContacts, TurningATriggerSolidSwitchesTheKindOfContact) {
    Engine engine;
    GameObject& a = MakeBox("A", {0, 0, 0}, BodyKind::Dynamic, true);
    // Overlaps A by 0.1 along y. As a trigger A is not pushed out, so the overlap is still there
    // when it turns solid.
    GameObject& b = MakeBox("B", {0, -0.9f, 0}, BodyKind::Static, false);
    Step(engine);
    a.GetComponent<BoxCollider>()->SetIsTrigger(false);
    Step(engine);
    // A contact never changes kind in place: the trigger contact is closed first, then a collision
    // begins, both in the one step.
    EXPECT_EQ(Log(b), (std::vector<std::string>{"TE:A", "TX:A", "CE:A"}));
}

namespace {
// Destroys whatever enters it, at once, and deactivates itself after the first contact.
class Crusher : public Behaviour {
    ZV_COMPONENT(Crusher)
public:
    // Raised before the partner is destroyed, so it counts the calls that arrived.
    int entered = 0;

protected:
    void OnTriggerEnter(Collider& other) override {
        ++entered;
        // Ends the object during delivery, so the collider passed in must not be touched after
        // this line.
        DestroyImmediate(other.gameObject());
    }
};
}  // namespace

TEST(PhysicsContacts, ACallbackMayDestroyObjectsWhileContactsAreDelivered) {
    Engine engine;
    // Spans x from -2 to 2 and so covers all five victims, which puts many pairs in one step's
    // delivery.
    GameObject& crusher = MakeBox("Crusher", {0, 0, 0}, BodyKind::Kinematic, true, {4, 4, 4});
    auto& c = crusher.AddComponent<Crusher>();
    // Plain references would dangle once the crusher has run. A Ref can still be asked, and tests
    // false when its object is gone.
    std::vector<Ref<GameObject>> victims;
    for (int i = 0; i < 5; ++i) {
        GameObject& v = MakeBox("V" + std::to_string(i), {0.3f * static_cast<float>(i), 0, 0}, BodyKind::Static, false);
        // Each victim also overlaps the next, through a kinematic trigger child.
        GameObject& child = GameObject::Create("C" + std::to_string(i), &v.transform());
        // The victims are static, and two colliders without bodies report nothing. This body is
        // what brings the children into contact with the crusher and with the neighbouring
        // victims.
        child.AddComponent<Rigidbody>().SetIsKinematic(true);
        child.AddComponent<BoxCollider>().SetIsTrigger(true);
        child.AddComponent<ContactProbe>();
        victims.emplace_back(v);
    }
    Step(engine, 3);
    for (const auto& v : victims) EXPECT_FALSE(v);
    // No exact number is expected: destroying a victim takes its child along, perhaps before the
    // child's own enter was delivered.
    EXPECT_GT(c.entered, 0);
    EXPECT_EQ(engine.GetModule<PhysicsWorld>()->contactCount(), 0u);
    // The crusher heard an exit only for partners that had been announced to it.
    const auto& log = Log(crusher);
    for (const std::string& e : log) {
        if (e.rfind("TX:", 0) == 0) {
            // Dropping the three characters of the prefix leaves the name. An exit without its
            // enter would mean that a pair was announced as over after its start had been skipped.
            EXPECT_EQ(std::count(log.begin(), log.end(), "TE:" + e.substr(3)), 1) << e;
        }
    }
}

TEST(PhysicsContacts, TemplatesTakeNoPartAndCopiesDo) {
    Engine engine;
    GameObject& tpl = engine.world().CreateTemplate("Coin");
    tpl.AddComponent<BoxCollider>().SetIsTrigger(true);
    tpl.AddComponent<ContactProbe>();
    GameObject& player = MakeBox("Player", {0, 0, 0}, BodyKind::Kinematic, false);
    Step(engine);
    EXPECT_TRUE(Log(player).empty());
    // The copy brings the trigger flag and a probe of its own, and keeps the template's name,
    // which is what the player's log shows.
    GameObject& coin = Instantiate(tpl, Vector3{0.2f, 0, 0}, Quaternion::identity());
    Step(engine);
    EXPECT_EQ(Log(player), std::vector<std::string>{"TE:Coin"});
    EXPECT_EQ(Log(coin), std::vector<std::string>{"TE:Player"});
}

namespace {
class CollisionCatcher : public Behaviour {
    ZV_COMPONENT(CollisionCatcher)
public:
    // Copied out of the callback so that the test can look at it after the steps.
    Collision last;
    int count = 0;

protected:
    void OnCollisionEnter(const Collision& c) override {
        last = c;
        ++count;
    }
};
}  // namespace

TEST(PhysicsContacts, CollisionCarriesTheOtherSideAndAnOutwardNormal) {
    Engine engine;
    GameObject& floor = MakeBox("Floor", {0, -1, 0}, BodyKind::Static, false, {10, 1, 10});
    GameObject& ball = MakeBox("Ball", {0, 0.5f, 0}, BodyKind::Dynamic, false);
    ball.GetComponent<Rigidbody>()->SetUseGravity(true);
    auto& seen = ball.AddComponent<CollisionCatcher>();
    // The ball drops half a unit, from 0.5 to rest at y = 0 on the floor's top at -0.5. That takes
    // about 0.32 s of the full second, so the rest of the run shows that lying still starts no
    // second contact.
    Step(engine, 50);
    ASSERT_EQ(seen.count, 1);
    EXPECT_EQ(seen.last.gameObject, &floor);
    // The floor is static, so there is no body to point to and the field is null.
    EXPECT_EQ(seen.last.rigidbody, nullptr);
    // The normal points towards the side that receives the message: up, from the floor to the
    // ball.
    EXPECT_EQ(seen.last.contact.normal, Vector3::up());
    // Still shows the ball's fall towards the floor, although the push-out stops that velocity.
    EXPECT_LT(seen.last.relativeVelocity.y, 0.0f);
}

TEST(PhysicsContacts, AHopOffAKinematicPlaneEndsTheContactAndTheLandingStartsANewOne) {
    Engine engine;
    Physics::SetGravity({0, -50, 0});
    GameObject& plane = MakeBox("Plane", {0, 0, 0}, BodyKind::Kinematic, false, {3, 1, 3});
    GameObject& player = MakeBox("Player", {0, 1, 0}, BodyKind::Kinematic, false);
    Step(engine, 5);
    EXPECT_TRUE(Log(plane).empty());  // both kinematic while standing
    auto* rb = player.GetComponent<Rigidbody>();
    rb->SetIsKinematic(false);
    rb->SetUseGravity(true);
    // Given before the next step, so the player has already risen clear of the plane when contacts
    // are found. Left touching, a dynamic solid box would report a collision at once.
    rb->AddForce({0, 20, 0}, ForceMode::VelocityChange);
    Step(engine, 20);  // 0.4 s: at the top of the hop
    EXPECT_TRUE(Log(player).empty());
    // Flight lasts 2 * 20 / 50 = 0.8 s and 45 frames are 0.9 s, so the player has landed.
    Step(engine, 25);  // down again
    EXPECT_EQ(Log(player), std::vector<std::string>{"CE:Plane"});
    EXPECT_EQ(Log(plane), std::vector<std::string>{"CE:Player"});
    EXPECT_NEAR(player.transform().position().y, 1.0f, 0.02f);
}

TEST(PhysicsContacts, DisabledBehavioursHearContactsAndAnInactiveAncestorEndsThem) {
    Engine engine;
    GameObject& row = GameObject::Create("Row");
    GameObject& a = MakeBox("A", {0, 0, 0}, BodyKind::Kinematic, true);
    a.transform().SetParent(&row.transform());
    GameObject& b = MakeBox("B", {0.5f, 0, 0}, BodyKind::Static, false);
    // Disabling a behaviour does not cut it off from contact messages; only an inactive object
    // stops hearing them.
    b.GetComponent<ContactProbe>()->SetEnabled(false);
    Step(engine);
    EXPECT_EQ(Log(b), std::vector<std::string>{"TE:A"});
    // A's own active flag is untouched. It drops out because an ancestor is inactive, so B gets
    // the exit while A's log stays at its one enter.
    row.SetActive(false);
    Step(engine);
    EXPECT_EQ(Log(b), (std::vector<std::string>{"TE:A", "TX:A"}));
    EXPECT_EQ(Log(a), std::vector<std::string>{"TE:B"});
}
