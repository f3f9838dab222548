/*
 * Checks the TransformUtil helpers that search a hierarchy, create children and write transform
 * values. The fixture builds a small tree for each test, in which one object, c, has no Marker, so
 * a search has to pass through it without returning it. Searches are judged by the Marker pointers
 * or names they give back. Creation tests rely on what Marker records in Awake, because that is
 * the one moment when the instantiating flag can be observed from inside the call.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/TransformUtil.h"
#include "platform/runtime/Engine.h"

using namespace zorvik;

namespace {
// Probe component: it counts its Awake calls and keeps what instantiating() said during the latest
// one. The flag has dropped again by the time CreateChild returns, so a test can only learn its
// value afterwards from this record.
class Marker : public Behaviour {
    ZV_COMPONENT(Marker)
public:
    int awakes = 0;
    bool sawInstantiating = false;

protected:
    void Awake() override {
        ++awakes;
        sawInstantiating = TransformUtil::instantiating();
    }
};

// A component that cannot be copied, to make an instantiation fail.
class Uncopyable : public Component {
    ZV_COMPONENT(Uncopyable)
public:
    Uncopyable() = default;
    // Throws on copying only. The default constructor works, so the component can be added to a
    // template, and the failure comes when that template is instantiated.
    Uncopyable(const Uncopyable& other) : Component(other) { throw std::runtime_error("no copies"); }
};

// root(M)
//   a(M)
//     a1(M)
//   b(M)
//   c
//     c1(M)
class HierarchyTest : public ::testing::Test {
protected:
    HierarchyTest() {
        // Parents come before their children because Make takes the parent's transform. The order
        // a, b, c under root also fixes the sibling indices that the search tests expect.
        root = &Make("root", nullptr, true);
        a = &Make("a", root, true);
        a1 = &Make("a1", a, true);
        b = &Make("b", root, true);
        c = &Make("c", root, false);
        c1 = &Make("c1", c, true);
    }
    GameObject& Make(const char* name, GameObject* parent, bool marked) {
        GameObject& go = GameObject::Create(name, parent ? &parent->transform() : nullptr);
        if (marked) go.AddComponent<Marker>();
        return go;
    }
    static std::vector<std::string> NamesOf(const std::vector<Marker*>& found) {
        std::vector<std::string> names;
        for (Marker* m : found) names.push_back(m->gameObject().name());
        return names;
    }
    Marker* M(GameObject* go) { return go->GetComponent<Marker>(); }

    // As a member, the engine is constructed before the constructor body runs, so it exists when
    // Make creates the first object.
    Engine engine;
    GameObject *root, *a, *a1, *b, *c, *c1;
};

using Names = std::vector<std::string>;
}  // namespace

TEST_F(HierarchyTest, ChildrenAreWalkedDepthFirstInIndexOrder) {
    // The starting object is left out although it carries a Marker. a1 comes before b because a's
    // subtree is finished first, and c adds nothing itself but is still descended into, which
    // yields c1.
    EXPECT_EQ(NamesOf(TransformUtil::FindChildren<Marker>(root->transform())), (Names{"a", "a1", "b", "c1"}));
    // Depth 0 means direct children only, so a1 and c1 drop out, and c is absent because it has no
    // Marker.
    EXPECT_EQ(NamesOf(TransformUtil::FindChildren<Marker>(root->transform(), {}, 0)), (Names{"a", "b"}));
    EXPECT_EQ(TransformUtil::FindChild<Marker>(root->transform()), M(a));
}

TEST_F(HierarchyTest, DepthCountsLevelsBelowTheParent) {
    TransformUtil::Predicate<Marker> isC1 = [](Marker& m) { return m.gameObject().name() == "c1"; };
    EXPECT_EQ(TransformUtil::FindChild<Marker>(root->transform(), isC1), M(c1));
    // c1 lies two levels below root, which is depth 1: a limit of 0 stops at a, b and c, while 1
    // reaches it.
    EXPECT_EQ(TransformUtil::FindChild<Marker>(root->transform(), isC1, 0), nullptr);
    EXPECT_EQ(TransformUtil::FindChild<Marker>(root->transform(), isC1, 1), M(c1));
    EXPECT_EQ(TransformUtil::FindChild<Marker>(a->transform(), 0), M(a1));
}

TEST_F(HierarchyTest, OutputFormsAppend) {
    // The list starts with an entry so that a search that cleared its output would be caught.
    // Results follow the order of the calls, c's subtree before a's, not the order of the tree.
    std::vector<Marker*> out{M(root)};
    TransformUtil::FindChildren<Marker>(c->transform(), out);
    TransformUtil::FindChildren<Marker>(a->transform(), [](Marker&) { return true; }, out);
    EXPECT_EQ(NamesOf(out), (Names{"root", "c1", "a1"}));
}

TEST_F(HierarchyTest, FindChildWithNameMatchesExactly) {
    EXPECT_EQ(TransformUtil::FindChildWithName<Marker>(root->transform(), "a1"), M(a1));
    EXPECT_EQ(TransformUtil::FindChildWithName<Marker>(root->transform(), "A1"), nullptr);
    EXPECT_EQ(TransformUtil::FindChildWithName<Marker>(root->transform(), "c"), nullptr);  // no Marker
    EXPECT_EQ(TransformUtil::FindChildWithName<Transform>(root->transform(), "c"), &c->transform());
}

TEST_F(HierarchyTest, FindParentWalksUpAtMostDepthPlusOneAncestors) {
    EXPECT_EQ(TransformUtil::FindParent<Marker>(a1->transform()), M(a));
    // c has no Marker, so the walk passes over it and goes on to root.
    EXPECT_EQ(TransformUtil::FindParent<Marker>(c1->transform()), M(root));
    EXPECT_EQ(TransformUtil::FindParent<Marker>(c1->transform(), 0), nullptr);  // c only
    EXPECT_EQ(TransformUtil::FindParent<Marker>(c1->transform(), 1), M(root));
    TransformUtil::Predicate<Marker> notA = [](Marker& m) { return m.gameObject().name() != "a"; };
    EXPECT_EQ(TransformUtil::FindParent<Marker>(a1->transform(), notA), M(root));
    // Here the depth comes before the predicate, the reverse of FindChild. Depth 0 looks at a
    // alone, the predicate rejects it, and the result is null rather than root.
    EXPECT_EQ(TransformUtil::FindParent<Marker>(a1->transform(), 0, notA), nullptr);
    // The starting object is not its own parent: root has a Marker, yet nothing is found above it.
    EXPECT_EQ(TransformUtil::FindParent<Marker>(root->transform()), nullptr);
}

TEST_F(HierarchyTest, CreateChildSitsAtTheParentsOrigin) {
    // Moving and scaling the parent tells local from world values. A child at local zero lands at
    // (5, 1, 0), and its local scale must stay one; preserving a world scale of one would make it
    // 0.5.
    root->transform().SetPosition({5, 1, 0});
    root->transform().SetLocalScale({2, 2, 2});
    GameObject& child = TransformUtil::CreateChild(&root->transform(), "empty");
    EXPECT_EQ(child.name(), "empty");
    EXPECT_EQ(child.transform().parent(), &root->transform());
    EXPECT_TRUE(child.transform().position() == Vector3(5, 1, 0));
    EXPECT_TRUE(child.transform().localScale() == Vector3::one());
}

TEST_F(HierarchyTest, DisabledCreateChildHoldsBackItsComponentsAwake) {
    // With the last argument true the object is made inactive before its component can wake, so
    // Awake runs at SetActive(true) and the count goes from 0 to 1.
    Marker& made = TransformUtil::CreateChild<Marker>(&root->transform(), "sleeper", true);
    EXPECT_FALSE(made.gameObject().activeSelf());
    EXPECT_EQ(made.awakes, 0);
    EXPECT_EQ(made.gameObject().transform().parent(), &root->transform());
    made.gameObject().SetActive(true);
    EXPECT_EQ(made.awakes, 1);

    Marker& awake = TransformUtil::CreateChild<Marker>(nullptr, "awake", false);
    EXPECT_EQ(awake.awakes, 1);
    EXPECT_EQ(awake.transform().parent(), nullptr);
}

TEST_F(HierarchyTest, CreateChildFromATemplateRaisesInstantiatingDuringTheCall) {
    GameObject& tmpl = engine.world().CreateTemplate("Tmpl");
    tmpl.AddComponent<Marker>();
    EXPECT_FALSE(TransformUtil::instantiating());
    GameObject& made = TransformUtil::CreateChild(&b->transform(), "copy", tmpl);
    EXPECT_EQ(made.name(), "copy");
    EXPECT_EQ(made.transform().parent(), &b->transform());
    ASSERT_NE(made.GetComponent<Marker>(), nullptr);
    // The copy's Awake ran inside CreateChild, so it saw the flag raised, whereas the checks
    // before and after the call see it lowered.
    EXPECT_TRUE(made.GetComponent<Marker>()->sawInstantiating);
    EXPECT_FALSE(TransformUtil::instantiating());

    // The template may also be given by one of its components. The result is the matching
    // component on the new copy, not the template's own.
    Marker& fromComponent = TransformUtil::CreateChild(&b->transform(), "copy2", *tmpl.GetComponent<Marker>());
    EXPECT_NE(&fromComponent, tmpl.GetComponent<Marker>());
    EXPECT_EQ(fromComponent.gameObject().name(), "copy2");
}

TEST_F(HierarchyTest, InstantiatingFallsBackWhenInstantiationFails) {
    GameObject& tmpl = engine.world().CreateTemplate("Broken");
    tmpl.AddComponent<Uncopyable>();
    // The exception leaves CreateChild, and the flag must still drop on that path; otherwise
    // later, unrelated Awake calls would believe they were being instantiated.
    EXPECT_THROW(TransformUtil::CreateChild(&b->transform(), "broken", tmpl), std::runtime_error);
    EXPECT_FALSE(TransformUtil::instantiating());
}

TEST_F(HierarchyTest, GetOrCreateChildReusesADirectChildWithTheComponent) {
    Marker& made = TransformUtil::GetOrCreateChild<Marker>(&c->transform(), "slot");
    EXPECT_EQ(&TransformUtil::GetOrCreateChild<Marker>(&c->transform(), "slot"), &made);
    EXPECT_EQ(&TransformUtil::GetOrCreateChild<Marker>(&c->transform(), "c1"), M(c1));
    // A grandchild does not count, nor does a child without the component.
    EXPECT_NE(&TransformUtil::GetOrCreateChild<Marker>(&root->transform(), "a1"), M(a1));
    // c is a direct child with the right name but lacks a Marker, so another object is used and c
    // itself is not given the component.
    Marker& onC = TransformUtil::GetOrCreateChild<Marker>(&root->transform(), "c");
    EXPECT_NE(&onC.gameObject(), c);
    // No parent: a root object of that name.
    EXPECT_EQ(&TransformUtil::GetOrCreateChild<Marker>(nullptr, "root"), M(root));
}

TEST_F(HierarchyTest, GetOrCreateChildFromATemplate) {
    GameObject& tmpl = engine.world().CreateTemplate("Tmpl");
    Marker& tm = tmpl.AddComponent<Marker>();
    Marker& first = TransformUtil::GetOrCreateChild(&b->transform(), "slot", tm);
    EXPECT_TRUE(first.sawInstantiating);
    // The second call finds the child made by the first and returns it instead of copying the
    // template again.
    EXPECT_EQ(&TransformUtil::GetOrCreateChild(&b->transform(), "slot", tm), &first);
}

TEST_F(HierarchyTest, SettersWriteTheValue) {
    Transform& t = a->transform();
    TransformUtil::SetLocalScale(t, 3);
    EXPECT_TRUE(t.localScale() == Vector3(3, 3, 3));
    TransformUtil::SetLocalScale(t, 1, 2, 3);
    EXPECT_TRUE(t.localScale() == Vector3(1, 2, 3));
    TransformUtil::SetPosition(t, {4, 5, 6});
    EXPECT_TRUE(t.position() == Vector3(4, 5, 6));
    TransformUtil::SetLocalPosition(t, {1, 1, 1});
    EXPECT_TRUE(t.localPosition() == Vector3(1, 1, 1));
    TransformUtil::SetLocalEulerAngles(t, {0, 90, 0});
    EXPECT_TRUE(t.localRotation() == Quaternion::Euler(0, 90, 0));
    TransformUtil::SetRotation(t, Quaternion::Euler(0, 0, 45));
    EXPECT_TRUE(t.rotation() == Quaternion::Euler(0, 0, 45));
    TransformUtil::SetLocalRotation(t, Quaternion::identity());
    EXPECT_TRUE(t.localRotation() == Quaternion::identity());
}
