// A collider takes its bounds again when, and only when, something that shapes them
// changed; whatever changed, the next step sees the collider where it now is.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Engine.h"

using namespace zorvik;

namespace {

// Each case builds a small world, lets it settle, makes one kind of change to the subject or its
// parents, and then reads two things: how many times bounds were taken again, and what the
// target's trigger log holds. The refresh counter belongs to the physics module and covers the
// whole world, so a needless refresh of a bystander spoils the exact count just as one of the
// subject would. The log must equal a single enter entry or be empty, so a stray exit or a second
// enter fails too. The world must settle before the counter is first read.
class TriggerLog : public Behaviour {
    ZV_COMPONENT(TriggerLog)
public:
    std::vector<std::string> log;

protected:
    void OnTriggerEnter(Collider& other) override { log.push_back("TE:" + other.gameObject().name()); }
    void OnTriggerExit(Collider& other) override { log.push_back("TX:" + other.gameObject().name()); }
};

void Step(Engine& engine, int frames = 1) { engine.RunFrames(frames, 0.02f); }

// A static solid box, "Subject", two units short of a kinematic trigger, "Target",
// with boxes far away that nothing touches.
struct Field {
    // Members are initialised in the order they are declared: the engine has to exist before its
    // physics module is fetched, and the holder before the subject is created under it.
    Engine engine;
    PhysicsWorld& physics = *engine.GetModule<PhysicsWorld>();
    GameObject& holder = GameObject::Create("Holder");
    GameObject& subject = GameObject::Create("Subject", &holder.transform());
    GameObject& target = GameObject::Create("Target");
    GameObject& away = GameObject::Create("Away");
    BoxCollider* box = nullptr;

    Field() {
        // The subject stays at local zero, so moving the holder alone puts it at x = 8 in the
        // world.
        holder.transform().SetPosition({8, 0, 0});
        box = &subject.AddComponent<BoxCollider>();
        subject.AddComponent<TriggerLog>();
        target.transform().SetPosition({10, 0, 0});
        target.AddComponent<Rigidbody>().SetIsKinematic(true);
        target.AddComponent<BoxCollider>().SetIsTrigger(true);
        target.AddComponent<TriggerLog>();
        // Same place as the target but without a collider or body, so a subject reparented here
        // meets the target as a separate object.
        away.transform().SetPosition({10, 0, 0});
        // These never move, so a correct count includes nothing for them after the first steps.
        for (float y : {40.0f, 50.0f, 60.0f}) {
            GameObject& far = GameObject::Create("Bystander");
            far.transform().SetPosition({0, y, 0});
            far.AddComponent<BoxCollider>();
        }
    }
    const std::vector<std::string>& TargetLog() { return target.GetComponent<TriggerLog>()->log; }
};

struct RefreshCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* name;
    std::function<void(Field&)> change;  // may step the world in between
    int refreshes;                       // bounds taken again, over the change and one step after it
    bool touches;                        // the subject then meets the target
};
// GoogleTest finds this by argument lookup and prints the case's name in its messages instead of
// the struct's raw bytes.
void PrintTo(const RefreshCase& c, std::ostream* os) { *os << c.name; }

class ColliderRefresh : public ::testing::TestWithParam<RefreshCase> {};

TEST_P(ColliderRefresh, TheNextStepSeesTheChangeAndOnlyTheChangedColliderPays) {
    const RefreshCase& c = GetParam();
    Field f;
    // The refreshes of newly made colliders happen here, before the baseline is read.
    Step(f.engine, 2);
    ASSERT_TRUE(f.TargetLog().empty());
    const std::uint64_t before = f.physics.boundsRefreshCount();
    c.change(f);
    Step(f.engine);
    // The difference also covers steps taken inside the change itself, so a case that steps midway
    // counts both halves.
    EXPECT_EQ(f.physics.boundsRefreshCount() - before, static_cast<std::uint64_t>(c.refreshes));
    if (c.touches)
        EXPECT_EQ(f.TargetLog(), std::vector<std::string>{"TE:Subject"});
    else
        EXPECT_TRUE(f.TargetLog().empty()) << f.TargetLog().front();
    // Nothing moves any more: no bounds are taken again and the contacts stand.
    const std::uint64_t settled = f.physics.boundsRefreshCount();
    const std::size_t contacts = f.physics.contactCount();
    Step(f.engine, 3);
    EXPECT_EQ(f.physics.boundsRefreshCount(), settled);
    EXPECT_EQ(f.physics.contactCount(), contacts);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ColliderRefresh,
    ::testing::Values(
        RefreshCase{"Untouched", [](Field&) {}, 0, false},
        RefreshCase{"WrittenTheSameValue", [](Field& f) { f.subject.transform().SetLocalPosition({0, 0, 0}); }, 0,
                    false},
        RefreshCase{"MovedStepByStep",
                    [](Field& f) {
                        f.subject.transform().Translate({1, 0, 0});
                        // The step between the moves makes each one cost its own refresh: x goes
                        // 8, 9, 10 and the count is 2.
                        Step(f.engine);
                        f.subject.transform().Translate({1, 0, 0});
                    },
                    2, true},
        RefreshCase{"Teleported", [](Field& f) { f.subject.transform().SetPosition({10, 0, 0}); }, 1, true},
        RefreshCase{"ItsParentMoved", [](Field& f) { f.holder.transform().SetPosition({10, 0, 0}); }, 1, true},
        RefreshCase{"TurnedIntoReach",
                    [](Field& f) {
                        // The long side lies along z, so this costs a refresh but brings the box
                        // no nearer to the target on x.
                        f.box->SetSize({1, 1, 4.5f});
                        Step(f.engine);
                        // A quarter turn about y lays the 4.5 side along x: half of it is 2.25, so
                        // the box now reaches from 8 to 10.25, past the target's centre.
                        f.subject.transform().SetRotation(Quaternion::Euler({0, 90, 0}));
                    },
                    2, true},
        RefreshCase{"Resized", [](Field& f) { f.box->SetSize({5, 1, 1}); }, 1, true},
        RefreshCase{"MovedWhileDisabledThenEnabled",
                    [](Field& f) {
                        f.box->SetEnabled(false);
                        Step(f.engine);
                        // The move is made and stepped over while the box is off. The expected
                        // total of 1 means nothing is paid until it is enabled, and the old bounds
                        // are not reused then.
                        f.subject.transform().SetPosition({10, 0, 0});
                        Step(f.engine);
                        f.box->SetEnabled(true);
                    },
                    1, true},
        RefreshCase{"MovedWhileInactiveThenActivated",
                    [](Field& f) {
                        f.holder.SetActive(false);
                        Step(f.engine);
                        // Here both the switch and the move are on the parent, so the collider has
                        // to learn of each through its ancestor.
                        f.holder.transform().SetPosition({10, 0, 0});
                        Step(f.engine);
                        f.holder.SetActive(true);
                    },
                    1, true},
        RefreshCase{"ReparentedUnderAnObjectThere",
                    [](Field& f) { f.subject.transform().SetParent(&f.away.transform(), false); }, 1, true},
        // Under the target it moves with the target's body: one body, no contact.
        RefreshCase{"ReparentedIntoTheTargetsBody",
                    [](Field& f) { f.subject.transform().SetParent(&f.target.transform(), false); }, 1, false},
        RefreshCase{"GivenABodyOfItsOwnThenReparentedIntoTheTargets",
                    [](Field& f) {
                        // Gaining and losing a body must cost no refresh: the single one expected
                        // is for the move from x = 8 to x = 10.
                        f.subject.AddComponent<Rigidbody>().SetIsKinematic(true);
                        Step(f.engine);
                        // The subject's own body goes before the reparenting, with no step
                        // between, so the next step must already count the collider as part of the
                        // target's body.
                        World::Current().DestroyImmediate(*f.subject.GetComponent<Rigidbody>());
                        f.subject.transform().SetParent(&f.target.transform(), false);
                    },
                    1, false}),
    [](const ::testing::TestParamInfo<RefreshCase>& info) { return std::string(info.param.name); });

}  // namespace
