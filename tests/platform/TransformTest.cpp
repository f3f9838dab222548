// Transforms keep cached world values: they must follow every change of the object or
// of an ancestor, however many changes come before a read, and the inverses must undo
// rotation and non-uniform scale down a chain.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "Probe.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

using namespace zorvik;
using namespace zorvik::test;

namespace {

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

struct Chain {
    Transform* root;
    Transform* mid;
    Transform* leaf;
};

Chain MakeChain() {
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b", &a.transform());
    GameObject& c = GameObject::Create("c", &b.transform());
    a.transform().SetLocalPosition({20, -3, 7});
    a.transform().SetLocalRotation(Quaternion::Euler(10, 35, -20));
    a.transform().SetLocalScale({2, 0.5f, 3});
    b.transform().SetLocalPosition({-1, 4, 2});
    b.transform().SetLocalRotation(Quaternion::Euler(0, -60, 15));
    b.transform().SetLocalScale({1.5f, 1.5f, -1});
    c.transform().SetLocalPosition({0.5f, 0.25f, -2});
    return {&a.transform(), &b.transform(), &c.transform()};
}

TEST_F(EngineTest, InversesUndoTheWholeChainLikeAMatrixInverse) {
    Chain ch = MakeChain();
    const Vector3 points[] = {{0, 0, 0}, {3, -2, 9}, {-40, 1, 0.5f}};
    for (Transform* t : {ch.root, ch.mid, ch.leaf})
        for (Vector3 p : points) {
            Matrix4x4 inverse = t->localToWorldMatrix().Inverse();
            ExpectNear(t->InverseTransformPoint(p), inverse.MultiplyPoint3x4(p));
            ExpectNear(t->InverseTransformVector(p), inverse.MultiplyVector(p));
            ExpectNear(t->worldToLocalMatrix().MultiplyPoint3x4(p), inverse.MultiplyPoint3x4(p));
            ExpectNear(t->TransformPoint(t->InverseTransformPoint(p)), p);
        }
}

TEST_F(EngineTest, TranslateInWorldOrSelfSpaceMovesByTheWorldDelta) {
    Chain ch = MakeChain();
    Vector3 before = ch.leaf->position();
    ch.leaf->Translate({1, 2, 3}, Space::World);
    ExpectNear(ch.leaf->position(), before + Vector3{1, 2, 3});
    before = ch.leaf->position();
    ch.leaf->Translate({0, 0, 2}, Space::Self);
    ExpectNear(ch.leaf->position(), before + ch.leaf->rotation() * Vector3{0, 0, 2});
}

TEST_F(EngineTest, CachedWorldValuesFollowAncestorsMovedSeveralTimesBeforeARead) {
    Chain ch = MakeChain();
    (void)ch.leaf->position();  // everything clean
    // The first move marks the subtree; the later ones find it marked and stop early.
    ch.mid->SetLocalPosition({5, 5, 5});
    ch.root->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    ch.root->Translate({0, 10, 0}, Space::World);
    ch.mid->SetLocalScale({2, 2, 2});
    Matrix4x4 expected = Matrix4x4::TRS(ch.root->localPosition(), ch.root->localRotation(), ch.root->localScale()) *
                         Matrix4x4::TRS(ch.mid->localPosition(), ch.mid->localRotation(), ch.mid->localScale()) *
                         Matrix4x4::TRS(ch.leaf->localPosition(), ch.leaf->localRotation(), ch.leaf->localScale());
    ExpectNear(ch.leaf->position(), {expected.m[3][0], expected.m[3][1], expected.m[3][2]});
    Quaternion rotation = ch.root->localRotation() * ch.mid->localRotation() * ch.leaf->localRotation();
    EXPECT_TRUE(ch.leaf->rotation() == rotation);
    // A rotation read alone, then another move above: the rotation follows too.
    ch.root->SetLocalRotation(Quaternion::identity());
    EXPECT_TRUE(ch.leaf->rotation() == ch.mid->localRotation() * ch.leaf->localRotation());
    ch.mid->SetLocalRotation(Quaternion::identity());
    EXPECT_TRUE(ch.leaf->rotation() == ch.leaf->localRotation());
}

TEST_F(EngineTest, ColliderBoundsFollowAMovedAncestorOrAResizeButNotAnIdleStep) {
    GameObject& body = GameObject::Create("body");
    body.AddComponent<Rigidbody>().SetIsKinematic(true);
    body.AddComponent<BoxCollider>().SetIsTrigger(true);
    GameObject& holder = GameObject::Create("holder");
    GameObject& box = GameObject::Create("box", &holder.transform());
    BoxCollider& wall = box.AddComponent<BoxCollider>();
    holder.transform().SetPosition({10, 0, 0});
    engine.Frame(0.02f);
    EXPECT_EQ(PhysicsWorld::Current()->contactCount(), 0u);
    // Two moves of the holder between steps: the second finds the subtree already stale.
    holder.transform().SetPosition({5, 0, 0});
    holder.transform().SetPosition({0.5f, 0, 0});
    engine.Frame(0.02f);
    EXPECT_EQ(PhysicsWorld::Current()->contactCount(), 1u);
    wall.SetCenter({10, 0, 0});
    engine.Frame(0.02f);
    EXPECT_EQ(PhysicsWorld::Current()->contactCount(), 0u);
    wall.SetCenter({0.7f, 0, 0});  // 1.2 in the world, half a unit wide: clear of the body
    engine.Frame(0.02f);
    engine.Frame(0.02f);  // an idle step keeps what it knew
    EXPECT_EQ(PhysicsWorld::Current()->contactCount(), 0u);
    wall.SetSize({2, 1, 1});
    engine.Frame(0.02f);
    EXPECT_EQ(PhysicsWorld::Current()->contactCount(), 1u);
}

// The world matrix as a walk down from the root makes it, with nothing cached.
Matrix4x4 FromScratch(const Transform& t) {
    const Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    return t.parent() ? Matrix4x4::MultiplyAffine(FromScratch(*t.parent()), local) : local;
}

Quaternion RotationFromScratch(const Transform& t) {
    return t.parent() ? RotationFromScratch(*t.parent()) * t.localRotation() : t.localRotation();
}

struct KeptWorldCase {
    const char* name;
    std::function<void(Chain&, Transform& other, Engine&)> change;  // may step the engine in between
    bool linearChanges;   // the leaf's rotation and scale part may have changed
    bool lineageChanges;  // the leaf's chain of ancestors changed
};
void PrintTo(const KeptWorldCase& c, std::ostream* os) { *os << c.name; }

class KeptWorld : public EngineTest, public ::testing::WithParamInterface<KeptWorldCase> {};

// A move above only shifts the world matrices below, and they are then made by one sum
// instead of a product: the result, and the collider boxes taken from it, must be what
// a walk from the root gives, to the bit, whatever changed and however often before a read.
TEST_P(KeptWorld, IsTheMatrixMadeFromScratchToTheBit) {
    const KeptWorldCase& c = GetParam();
    Chain ch = MakeChain();
    Transform& other = GameObject::Create("other").transform();
    other.SetLocalPosition({-3, 1, 0.125f});
    other.SetLocalRotation(Quaternion::Euler(5, 0, 40));
    ch.root->gameObject().AddComponent<Rigidbody>().SetIsKinematic(true);
    BoxCollider& box = ch.leaf->gameObject().AddComponent<BoxCollider>();
    box.SetIsTrigger(true);
    box.SetCenter({0.3f, -0.7f, 1.1f});
    box.SetSize({0.9f, 1.7f, 0.4f});
    engine.Frame(0.02f);
    (void)ch.leaf->localToWorldMatrix();
    // A step taken now is kept for the next one of the same size.
    const Vector3 step{0.3f, -0.0f, 1.25f};
    ch.leaf->Translate(step, Space::Self);
    (void)ch.leaf->localToWorldMatrix();
    (void)ch.leaf->rotation();  // everything clean
    const std::uint64_t linear = ch.leaf->linearVersion(), lineage = ch.leaf->lineageVersion();

    c.change(ch, other, engine);
    engine.Frame(0.02f);
    const Matrix4x4& kept = ch.leaf->localToWorldMatrix();
    const Matrix4x4 scratch = FromScratch(*ch.leaf);
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) EXPECT_EQ(kept.m[col][row], scratch.m[col][row]) << col << "," << row;
    EXPECT_TRUE(ch.leaf->rotation() == RotationFromScratch(*ch.leaf));
    EXPECT_EQ(ch.leaf->linearVersion() != linear, c.linearChanges);
    EXPECT_EQ(ch.leaf->lineageVersion() != lineage, c.lineageChanges);

    const Bounds* stepped = PhysicsWorld::Current()->SteppedBounds(box);
    ASSERT_NE(stepped, nullptr);
    const Bounds fresh = box.bounds();
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(stepped->center[k], fresh.center[k]) << "centre " << k;
        EXPECT_EQ(stepped->extents[k], fresh.extents[k]) << "extents " << k;
    }

    // The same step after the change, and then in world units, as if taken afresh.
    const Transform& parent = *ch.leaf->parent();
    const Vector3 before = ch.leaf->localPosition();
    ch.leaf->Translate(step, Space::Self);
    const Vector3 self = before + parent.InverseTransformVector(RotationFromScratch(*ch.leaf) * step);
    const Vector3 afterSelf = ch.leaf->localPosition();
    ch.leaf->Translate(step, Space::World);
    const Vector3 world = afterSelf + parent.InverseTransformVector(step);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(afterSelf[k], self[k]) << "own step " << k;
        EXPECT_EQ(ch.leaf->localPosition()[k], world[k]) << "world step " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptWorld,
    ::testing::Values(
        KeptWorldCase{"Untouched", [](Chain&, Transform&, Engine&) {}, false, false},
        KeptWorldCase{"RootMoved", [](Chain& ch, Transform&, Engine&) { ch.root->SetLocalPosition({1e3f, 0.1f, -7}); },
                      false, false},
        KeptWorldCase{"RootMovedStepByStep",
                      [](Chain& ch, Transform&, Engine& e) {
                          for (int i = 0; i < 20; ++i) {
                              ch.root->Translate({0.37f, 0, -0.011f}, Space::Self);
                              e.Frame(0.02f);
                          }
                      },
                      false, false},
        KeptWorldCase{"MidAndRootMovedBeforeARead",
                      [](Chain& ch, Transform&, Engine&) {
                          ch.mid->SetLocalPosition({3, -2, 0.5f});
                          ch.root->Translate({0, 10, 0}, Space::World);
                          ch.leaf->SetLocalPosition({0.75f, 0, 1e-3f});
                      },
                      false, false},
        KeptWorldCase{"MidTurned", [](Chain& ch, Transform&, Engine&) { ch.mid->SetLocalRotation(Quaternion::Euler(0, 0, 33)); },
                      true, false},
        KeptWorldCase{"RootMovedThenScaled",
                      [](Chain& ch, Transform&, Engine&) {
                          ch.root->SetLocalPosition({4, 4, 4});
                          ch.root->SetLocalScale({1, -2, 0.5f});
                      },
                      true, false},
        KeptWorldCase{"RootTurnedRotationReadThenMovedAndTurnedAgain",
                      [](Chain& ch, Transform&, Engine&) {
                          ch.root->SetLocalRotation(Quaternion::Euler(0, 90, 0));
                          (void)ch.leaf->rotation();
                          ch.root->SetLocalPosition({-5, 0, 2});
                          ch.root->SetLocalRotation(Quaternion::Euler(45, 0, 0));
                      },
                      true, false},
        KeptWorldCase{"LeafTurnedThenRootMovedAfterAStep",
                      [](Chain& ch, Transform&, Engine& e) {
                          ch.leaf->SetLocalRotation(Quaternion::Euler(0, 20, 0));
                          e.Frame(0.02f);
                          ch.root->SetLocalPosition({0, 0, 50});
                      },
                      true, false},
        KeptWorldCase{"LeafReparentedKeepingItsPlace",
                      [](Chain& ch, Transform& other, Engine&) { ch.leaf->SetParent(&other, true); }, true, true},
        KeptWorldCase{"MidReparentedThenItsNewParentMoved",
                      [](Chain& ch, Transform& other, Engine& e) {
                          ch.mid->SetParent(&other, false);
                          e.Frame(0.02f);
                          other.SetLocalPosition({9, 9, 9});
                      },
                      true, true}),
    [](const ::testing::TestParamInfo<KeptWorldCase>& info) { return std::string(info.param.name); });

}  // namespace

// World matrices are made by the product that skips the known zeros of an affine
// matrix; it must give exactly what the full product gives, entry for entry.
TEST(Matrices, TheAffineProductIsTheFullProductExactly) {
    const Matrix4x4 shapes[] = {
        Matrix4x4::identity(),
        Matrix4x4::TRS({1.5f, -2.25f, 1e6f}, Quaternion::Euler({30, -45, 170}), {1, 1, 1}),
        Matrix4x4::TRS({-0.0f, 3e-7f, -12}, Quaternion::Euler({0, 90, 0}), {-1, 2.5f, 0.001f}),
        Matrix4x4::TRS({1e-3f, 7, 0}, Quaternion::Euler({-89.9f, 12.5f, 0.3f}), {3, -0.5f, 1e4f}),
        Matrix4x4::TRS({0, 0, 0}, Quaternion::Euler({0, 0, 0}), {0, 1, 1}),
    };
    for (const Matrix4x4& a : shapes)
        for (const Matrix4x4& b : shapes) {
            const Matrix4x4 fast = Matrix4x4::MultiplyAffine(a, b), full = a * b;
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r) EXPECT_EQ(fast.m[c][r], full.m[c][r]) << "column " << c << ", row " << r;
        }
}
