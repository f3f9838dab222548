/*
 * Exercises an Event whose handlers are free functions or pairs of a target and a member function:
 * what Remove matches, and what a raise does about targets destroyed before it or handlers removed
 * during it. Changed is static and shared by the tests, so the fixture clears it each time.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "platform/core/Event.h"

using namespace zorvik;
using namespace zorvik::test;

namespace {

class Listener : public Behaviour {
    ZV_COMPONENT(Listener)
public:
    static inline Event<int, int> Changed;
    std::vector<int> seen;
    // The two handlers leave different marks: a raise with (1, 2) records 12 here and -1 in
    // OnOther, so the tests can tell which one ran.
    void OnChanged(int a, int b) { seen.push_back(a * 10 + b); }
    void OnOther(int a, int) { seen.push_back(-a); }

protected:
    void OnEnable() override { Changed.Add(this, &Listener::OnChanged); }
    void OnDisable() override { Changed.Remove(this, &Listener::OnChanged); }
};

int freeCalls = 0;
void Nothing(int, int) { ++freeCalls; }

class EventTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Listener::Changed.Clear();
        freeCalls = 0;
    }
};

}  // namespace

TEST_F(EventTest, RemoveMatchesTargetAndMethod) {
    Listener& a = GameObject::Create("a").AddComponent<Listener>();
    Listener& b = GameObject::Create("b").AddComponent<Listener>();
    Listener::Changed.Add(&a, &Listener::OnOther);
    a.gameObject().SetActive(false);  // removes a.OnChanged only
    Listener::Changed.Invoke(1, 2);
    EXPECT_EQ(a.seen, std::vector<int>{-1});
    EXPECT_EQ(b.seen, std::vector<int>{12});
}

TEST_F(EventTest, DestroyedTargetsAreSkipped) {
    Listener::Changed.Add(&Nothing);
    GameObject& go = GameObject::Create("gone");
    Listener& l = go.AddComponent<Listener>();
    Listener::Changed.Add(&l, &Listener::OnOther);  // not removed by OnDisable
    DestroyImmediate(go);
    Listener::Changed.Invoke(3, 4);
    EXPECT_EQ(freeCalls, 1);
    EXPECT_EQ(Listener::Changed.Count(), 1u);
}

TEST_F(EventTest, HandlersRemovedDuringARaiseAreNotCalled) {
    Listener& a = GameObject::Create("a").AddComponent<Listener>();
    Listener& b = GameObject::Create("b").AddComponent<Listener>();
    // a's first handler deactivates b, whose handler comes later in the list.
    static Listener* victim = nullptr;
    victim = &b;
    // AddComponent already subscribed both listeners through OnEnable. Clearing lets the test fix
    // the order: the deactivating handler, then a, then b.
    Listener::Changed.Clear();
    // The plus sign turns the lambda into a plain function pointer, which works only without
    // captures; that is why victim is static.
    Listener::Changed.Add(+[](int, int) { victim->gameObject().SetActive(false); });
    Listener::Changed.Add(&a, &Listener::OnChanged);
    Listener::Changed.Add(&b, &Listener::OnChanged);
    Listener::Changed.Invoke(5, 6);
    EXPECT_EQ(a.seen.size(), 1u);
    EXPECT_TRUE(b.seen.empty());
}
