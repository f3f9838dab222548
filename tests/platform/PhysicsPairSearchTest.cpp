// The pair search meets every pair that reports: after each step, the contacts going on
// are exactly those a test of every pair against every other finds, on the boxes the
// step used.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Engine.h"

using namespace zorvik;

namespace {

using Pair = std::pair<const Collider*, const Collider*>;  // ordered by address

Pair Ordered(const Collider* a, const Collider* b) { return a < b ? Pair{a, b} : Pair{b, a}; }

// On an object with one collider: keeps the pairs of that collider in contact now.
class PairProbe : public Behaviour {
    ZV_COMPONENT(PairProbe)
public:
    std::set<Pair>* live = nullptr;

protected:
    void OnTriggerEnter(Collider& other) override { live->insert(Ordered(Own(), &other)); }
    void OnTriggerExit(Collider& other) override { live->erase(Ordered(Own(), &other)); }
    void OnCollisionEnter(const Collision& c) override { live->insert(Ordered(Own(), c.collider)); }
    void OnCollisionExit(const Collision& c) override { live->erase(Ordered(Own(), c.collider)); }

private:
    const Collider* Own() const { return GetComponent<Collider>(); }
};

bool TakesPart(const Collider& c) { return c.enabled() && c.gameObject().activeInHierarchy(); }

// The contact rules written out for one pair, on the boxes the step used.
bool Reports(const PhysicsWorld& physics, const Collider& a, const Collider& b) {
    if (!TakesPart(a) || !TakesPart(b)) return false;
    const Bounds* ba = physics.SteppedBounds(a);
    const Bounds* bb = physics.SteppedBounds(b);
    if (!ba || !bb) return false;
    const Rigidbody* ra = a.attachedRigidbody();
    const Rigidbody* rb = b.attachedRigidbody();
    if (ra && ra == rb) return false;
    if (a.isTrigger() || b.isTrigger()) return (ra || rb) && ba->Intersects(*bb);
    const bool dynamic = (ra && !ra->isKinematic()) || (rb && !rb->isKinematic());
    if (!dynamic) return false;
    constexpr float kSkin = 1e-3f;
    const Vector3 a0 = ba->min(), a1 = ba->max(), b0 = bb->min(), b1 = bb->max();
    for (int k = 0; k < 3; ++k)
        if (a0[k] > b1[k] + kSkin || a1[k] + kSkin < b0[k]) return false;
    return true;
}

struct Layout {
    std::set<Pair> live;  // before the engine: the world's end still reports exits into it
    Engine engine;
    PhysicsWorld& physics = *engine.GetModule<PhysicsWorld>();
    std::vector<BoxCollider*> colliders;
    std::vector<Transform*> planes, shots;  // what the case moves

    // A collider on an object of its own under `parent` (null: at the root).
    BoxCollider& Box(Transform* parent, Vector3 local, Vector3 size, bool trigger) {
        GameObject& go = GameObject::Create("Box", parent);
        go.transform().SetLocalPosition(local);
        auto& box = go.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        go.AddComponent<PairProbe>().live = &live;
        colliders.push_back(&box);
        return box;
    }
    // A body on an object without a collider of its own.
    Transform& Body(Vector3 position, bool kinematic) {
        GameObject& go = GameObject::Create("Body");
        go.transform().SetPosition(position);
        auto& rb = go.AddComponent<Rigidbody>();
        rb.SetIsKinematic(kinematic);
        rb.SetUseGravity(false);
        return go.transform();
    }

    std::set<Pair> Expected() const {
        std::set<Pair> out;
        for (std::size_t i = 0; i < colliders.size(); ++i)
            for (std::size_t j = i + 1; j < colliders.size(); ++j)
                if (Reports(physics, *colliders[i], *colliders[j])) out.insert(Ordered(colliders[i], colliders[j]));
        return out;
    }
};

struct SearchCase {
    const char* name;
    std::function<void(Layout&)> build;
    std::function<void(Layout&, int)> move;  // before each step
    int steps;
};
void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

const SearchCase kCases[] = {
    // Kinematic planes, each a landing box with an item and a decoration above it, in rows
    // sliding in turns to the left and the right, and static triggers flying across them.
    {"rows of sliding planes, their items, and shots across them",
     [](Layout& f) {
         for (int row = 0; row < 6; ++row)
             for (int i = 0; i < 5; ++i) {
                 Transform& plane = f.Body({-6.0f + 2.7f * static_cast<float>(i), 0, 2.0f * static_cast<float>(row)}, true);
                 f.Box(&plane, {0, -0.2f, 0}, {1.5f, 0.4f, 1.7f}, false);
                 f.Box(&plane, {0.3f, 0.3f, 0}, {0.6f, 0.6f, 0.6f}, true);
                 f.Box(&plane, {-0.4f, 0.2f, 0.5f}, {0.5f, 0.4f, 0.5f}, true);
                 f.planes.push_back(&plane);
             }
         for (int s = 0; s < 4; ++s) {
             GameObject& shot = f.Box(nullptr, {-5.0f + 3.1f * static_cast<float>(s), 0.25f, 12}, {0.4f, 0.4f, 0.4f}, true)
                                    .gameObject();
             f.shots.push_back(&shot.transform());
         }
     },
     [](Layout& f, int) {
         for (std::size_t i = 0; i < f.planes.size(); ++i)
             f.planes[i]->Translate({(i / 5) % 2 ? -0.23f : 0.19f, 0, 0}, Space::World);
         for (Transform* s : f.shots) s->Translate({0, 0, -0.31f}, Space::World);
     },
     60},
    {"one body's colliders far apart, with a stranger between them and one at their edge",
     [](Layout& f) {
         Transform& wide = f.Body({0, 0, 0}, true);
         f.Box(&wide, {-5, 0, 0}, Vector3::one(), true);
         f.Box(&wide, {5, 0, 0}, Vector3::one(), true);
         f.Box(nullptr, {0, 0, 0}, Vector3::one(), true);  // inside the body's span, touching neither
         Transform& edge = f.Body({6, 0, 0}, true);
         f.Box(&edge, {0, 0, 0}, {1, 1, 1}, false);  // faces exactly touching the right-hand trigger
         Transform& far = f.Body({0, 0, 9}, true);
         f.Box(&far, {0, 0, 0}, Vector3::one(), true);
     },
     [](Layout& f, int step) {
         // The edge body stays put for a while, then slides through the middle and beyond.
         if (step >= 10) f.colliders[3]->transform().parent()->Translate({-0.35f, 0, 0}, Space::World);
     },
     50},
    {"solid boxes within and beyond the contact skin of a dynamic body",
     [](Layout& f) {
         Transform& mover = f.Body({0, 0, 0}, false);
         f.Box(&mover, {0, 0, 0}, Vector3::one(), false);
         f.Box(nullptr, {1.0005f, 0, 0}, Vector3::one(), false);  // a gap inside the skin
         f.Box(nullptr, {-1.002f, 0, 0}, Vector3::one(), false);  // a gap beyond it
         Transform& still = f.Body({0, 0, 1.0008f}, true);
         f.Box(&still, {0, 0, 0}, Vector3::one(), false);
         f.Box(&still, {0, 3, 0}, Vector3::one(), true);
     },
     [](Layout&, int) {}, 5},
    {"static triggers, kinematic solids and a trigger on a body",
     [](Layout& f) {
         f.Box(nullptr, {0, 0, 0}, Vector3::one(), true);
         f.Box(nullptr, {0.5f, 0, 0}, Vector3::one(), true);
         f.Box(nullptr, {0, 0.5f, 0}, Vector3::one(), false);
         Transform& a = f.Body({0, 0, 0.5f}, true);
         f.Box(&a, {0, 0, 0}, Vector3::one(), false);
         Transform& b = f.Body({0.2f, 0, 0.5f}, true);
         f.Box(&b, {0, 0, 0}, Vector3::one(), false);
         f.Box(&b, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
     },
     [](Layout& f, int step) { f.colliders[0]->transform().Translate({step % 2 ? 0.4f : -0.4f, 0, 0}, Space::World); },
     6},
};

class PairSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(PairSearch, TheContactsAreThoseEveryPairTestedAgainstEveryOtherFinds) {
    const SearchCase& c = GetParam();
    Layout f;
    c.build(f);
    std::size_t most = 0;
    for (int step = 0; step < c.steps; ++step) {
        c.move(f, step);
        f.engine.RunFrames(1, 0.02f);
        const std::set<Pair> expected = f.Expected();
        ASSERT_EQ(f.live, expected) << "after step " << step;
        ASSERT_EQ(f.physics.contactCount(), expected.size()) << "after step " << step;
        most = std::max(most, expected.size());
    }
    EXPECT_GT(most, 0u) << "the layout never brings two colliders together";
}

INSTANTIATE_TEST_SUITE_P(Layouts, PairSearch, ::testing::ValuesIn(kCases));

TEST(PairSearch, AColliderChangingEnabledActivationParentOrKindIsSeenAtTheNextStep) {
    Layout f;
    Transform& plane = f.Body({0, 0, 0}, true);
    BoxCollider& landing = f.Box(&plane, {0, 0, 0}, {2, 0.4f, 2}, false);
    BoxCollider& item = f.Box(&plane, {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, true);
    BoxCollider& shot = f.Box(nullptr, {0.9f, 0.5f, 0}, {0.4f, 0.4f, 0.4f}, true);
    GameObject& hidden = GameObject::Create("Hidden");
    hidden.SetActive(false);
    const std::vector<std::function<void()>> changes = {
        [&] { item.gameObject().SetActive(false); },
        [&] { shot.transform().SetPosition({0, 0.5f, 0}); },
        [&] { shot.transform().SetParent(&hidden.transform()); },
        [&] { hidden.SetActive(true); },
        [&] { plane.gameObject().SetActive(false); },
        [&] { plane.gameObject().SetActive(true); },
        [&] { shot.transform().SetParent(nullptr); },
        [&] { landing.SetEnabled(false); },
        [&] { item.gameObject().SetActive(true); },
        [&] { landing.SetEnabled(true); },
        [&] { item.SetIsTrigger(false); },
        [&] { plane.GetComponent<Rigidbody>()->SetIsKinematic(false); },
        [&] { shot.transform().SetPosition({5, 0, 0}); },
    };
    f.engine.RunFrames(1, 0.02f);
    for (std::size_t i = 0; i < changes.size(); ++i) {
        changes[i]();
        f.engine.RunFrames(1, 0.02f);
        ASSERT_EQ(f.live, f.Expected()) << "after change " << i;
    }
}

}  // namespace
