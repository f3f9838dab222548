/*
 * Pins down when the engine calls a behaviour and when creating, destroying, activating and
 * loading take effect. Small behaviours write their callbacks into the shared Journal; a test runs
 * Frame, then compares the journal with the exact order it expects, often clearing it first to
 * drop the setup. Destroy and LoadScene wait for the end of the frame, while DestroyImmediate and
 * LoadSceneImmediate act inside the call. Ref handles are taken while an object lives, since they
 * can still be asked after it is gone and a plain reference cannot.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Probe.h"

using namespace zorvik;
using namespace zorvik::test;
using ::testing::ElementsAre;

namespace {

Probe& AddProbe(GameObject& go, std::string label) {
    // Built so the label is in place before Awake, as scene values are.
    Probe* p = nullptr;
    World::Current().Build([&] {
        p = &go.AddComponent<Probe>();
        p->label = std::move(label);
    });
    // Build has run the function by the time it returns, so p is set here. On an inactive object
    // Awake still has not happened at this point.
    return *p;
}

// Spawns a probe from inside Update, to check objects created mid-frame.
class Spawner : public Behaviour {
    ZV_COMPONENT(Spawner)
public:
    bool spawned = false;

protected:
    void Update() override {
        // Without this guard every frame would add another probe and the journal would never
        // settle.
        if (spawned) return;
        spawned = true;
        Journal().push_back("spawn");
        AddProbe(GameObject::Create("late"), "late");
    }
};

class Reader : public Behaviour {
    ZV_COMPONENT(Reader)
public:
    int value = 1;
    int seenInAwake = 0;

protected:
    // Keeps what Awake saw, so a test can tell the default 1 from a value set in time.
    void Awake() override { seenInAwake = value; }
};

class Killer : public Behaviour {
    ZV_COMPONENT(Killer)
public:
    Ref<GameObject> victim;

protected:
    void Update() override {
        // The handle turns false once the victim is gone, so later frames skip the call instead of
        // destroying twice.
        if (victim) DestroyImmediate(*victim);
    }
};

// Takes another object down with it, at once, from its own OnDestroy.
class Partner : public Behaviour {
    ZV_COMPONENT(Partner)
public:
    Ref<GameObject> other;

protected:
    void OnDestroy() override {
        // Written before the other object is taken down, so the journal shows this name ahead of
        // those from the nested destroy.
        Journal().push_back(gameObject().name() + ".OnDestroy");
        if (other) DestroyImmediate(*other);
    }
};

class Counter : public Behaviour {
    ZV_COMPONENT(Counter)
public:
    int count = 0;
    // Stays 0 on a template and becomes 1 on a live copy, which is how a test tells whether the
    // object ever ran.
    int awakes = 0;

protected:
    void Awake() override { ++awakes; }
};

}  // namespace

TEST_F(EngineTest, CallsAwakeEnableStartThenUpdatesEachFrame) {
    AddProbe(GameObject::Create("a"), "a");
    // Awake and OnEnable come from adding the component, before any frame. Start waits for the
    // first frame and runs only once, so the second frame adds just the two updates.
    EXPECT_THAT(Journal(), ElementsAre("a.Awake", "a.OnEnable"));
    Frame();
    Frame();
    EXPECT_THAT(Journal(), ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.Update",
                                       "a.LateUpdate"));
}

TEST_F(EngineTest, ObjectCreatedDuringUpdateStartsBeforeItsFirstUpdate) {
    GameObject::Create("spawner").AddComponent<Spawner>();
    Frame();
    Frame();
    // One late.Update after two frames means the new object sat out the rest of the frame that
    // made it and joined in the next.
    EXPECT_THAT(Journal(), ElementsAre("spawn", "late.Awake", "late.OnEnable", "late.Start", "late.Update",
                                       "late.LateUpdate"));
}

TEST_F(EngineTest, ValuesSetDuringABuildAreSeenInAwake) {
    Reader* r = nullptr;
    World::Current().Build([&] {
        r = &GameObject::Create("r").AddComponent<Reader>();
        r->value = 42;
    });
    // Outside a build, AddComponent would have called Awake before the assignment, and this would
    // read 1.
    EXPECT_EQ(r->seenInAwake, 42);
}

TEST_F(EngineTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    GameObject& go = GameObject::Create("doomed");
    Probe& p = AddProbe(go, "d");
    Ref<GameObject> ref(go);
    Ref<Probe> probeRef(p);
    Frame();
    // The first frame got Start out of the way; only the last frame's calls are compared below.
    Journal().clear();
    Destroy(go);
    EXPECT_TRUE(ref);
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(probeRef);
    // A doomed object still gets its full last frame of updates before it is disabled and
    // destroyed.
    EXPECT_THAT(Journal(), ElementsAre("d.Update", "d.LateUpdate", "d.OnDisable", "d.OnDestroy"));
}

TEST_F(EngineTest, DestroyImmediateActsAtOnce) {
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", &parent.transform());
    AddProbe(child, "c");
    Ref<GameObject> childRef(child);
    DestroyImmediate(parent);
    EXPECT_FALSE(childRef);
    // The probe sits on the child, so destroying the parent took the child along. No frame ran,
    // hence no Start between OnEnable and OnDisable.
    EXPECT_THAT(Journal(), ElementsAre("c.Awake", "c.OnEnable", "c.OnDisable", "c.OnDestroy"));
}

TEST_F(EngineTest, AnOnDestroyThatDestroysAnotherTreeAtOnceLeavesBothTreesGone) {
    // Destroying walks the tree being destroyed; a destroy started inside that walk
    // must not disturb it.
    GameObject& a = GameObject::Create("a");
    GameObject& aChild = GameObject::Create("aChild", &a.transform());
    GameObject& b = GameObject::Create("b");
    GameObject& bChild = GameObject::Create("bChild", &b.transform());
    GameObject& bGrandchild = GameObject::Create("bGrandchild", &bChild.transform());
    // Only a's partner has a target. Those on aChild and bGrandchild just record when they go, and
    // b and bChild carry none, so they stay silent in the journal.
    a.AddComponent<Partner>().other = Ref<GameObject>(b);
    aChild.AddComponent<Partner>();
    bGrandchild.AddComponent<Partner>();
    std::vector<Ref<GameObject>> all{Ref<GameObject>(a), Ref<GameObject>(aChild), Ref<GameObject>(b),
                                     Ref<GameObject>(bChild), Ref<GameObject>(bGrandchild)};
    Frame();
    Journal().clear();
    DestroyImmediate(a);
    for (const Ref<GameObject>& r : all) EXPECT_FALSE(r);
    // The nested destroy finishes the whole of b's tree inside a's OnDestroy, and only then does
    // the outer walk go on to aChild.
    EXPECT_THAT(Journal(), ElementsAre("a.OnDestroy", "bGrandchild.OnDestroy", "aChild.OnDestroy"));
}

TEST_F(EngineTest, DeactivatingAParentDisablesChildrenAndStopsTheirUpdates) {
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", &parent.transform());
    AddProbe(child, "c");
    Frame();
    Journal().clear();
    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    // activeSelf is the child's own switch, which the parent does not touch; activeInHierarchy
    // also depends on every object above it.
    EXPECT_TRUE(child.activeSelf());
    Frame();
    parent.SetActive(true);
    // The frame run while the parent was off added nothing, and coming back brings OnEnable but no
    // second Awake or Start.
    EXPECT_THAT(Journal(), ElementsAre("c.OnDisable", "c.OnEnable"));
}

TEST_F(EngineTest, AwakeWaitsForTheFirstActivation) {
    GameObject& go = GameObject::Create("sleeper");
    go.SetActive(false);
    AddProbe(go, "s");
    // The build inside AddProbe has ended, yet Awake is held back because the object is inactive.
    EXPECT_TRUE(Journal().empty());
    go.SetActive(true);
    EXPECT_THAT(Journal(), ElementsAre("s.Awake", "s.OnEnable"));
}

TEST_F(EngineTest, DisabledBehaviourIsNotUpdatedAndStartWaitsForEnable) {
    GameObject& go = GameObject::Create("x");
    Probe* p = nullptr;
    World::Current().Build([&] {
        p = &go.AddComponent<Probe>();
        p->label = "x";
        p->SetEnabled(false);
    });
    Frame();
    // Awake depends on the object being active, not on the component being enabled. OnEnable,
    // Start and the updates wait for SetEnabled(true).
    EXPECT_THAT(Journal(), ElementsAre("x.Awake"));
    p->SetEnabled(true);
    Frame();
    EXPECT_THAT(Journal(), ElementsAre("x.Awake", "x.OnEnable", "x.Start", "x.Update", "x.LateUpdate"));
}

TEST_F(EngineTest, DestroyingDuringUpdateOfAnotherIsSafe) {
    GameObject& k = GameObject::Create("k");
    GameObject& v = GameObject::Create("v");
    AddProbe(v, "v");
    // Killer destroys v from inside the update pass in which v's own probe is due too. The second
    // frame checks that nothing still refers to it.
    k.AddComponent<Killer>().victim = v;
    Ref<GameObject> victim(v);
    Frame();
    Frame();
    EXPECT_FALSE(victim);
}

TEST_F(EngineTest, FindsByNamePathTagAndType) {
    GameObject& root = GameObject::Create("Canvas");
    GameObject& panel = GameObject::Create("Panel", &root.transform());
    GameObject& button = GameObject::Create("Button", &panel.transform());
    button.SetTag("Player");
    AddProbe(button, "b");
    EXPECT_EQ(GameObject::Find("Button"), &button);
    // A plain name matches at any depth, but a name with slashes is followed down from a root
    // object.
    EXPECT_EQ(GameObject::Find("Canvas/Panel/Button"), &button);
    EXPECT_EQ(GameObject::Find("Panel/Button"), nullptr);  // paths start at a root
    EXPECT_EQ(GameObject::FindWithTag("Player"), &button);
    EXPECT_EQ(FindObjectOfType<Probe>(), button.GetComponent<Probe>());
    // Searching from a transform starts at its children, so the path leaves out Canvas itself.
    EXPECT_EQ(root.transform().Find("Panel/Button"), &button.transform());
    // The button's own switch stays on, yet the inactive panel above hides it from every search
    // except the one asked to include inactive objects.
    panel.SetActive(false);
    EXPECT_EQ(GameObject::Find("Button"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
    EXPECT_NE(FindObjectOfType<Probe>(true), nullptr);
}

// Each search follows a change made since the one before: what is found by name must
// never be what an earlier search saw.
TEST_F(EngineTest, FindByNameSeesEveryChangeSinceTheSearchBefore) {
    World& w = World::Current();
    w.RegisterScene("Next", [] { GameObject::Create("Target"); });
    GameObject& first = GameObject::Create("Target");
    GameObject* second = nullptr;
    GameObject* kept = nullptr;
    // The expected object is a function because it has to be worked out after the change: second
    // is still null when the list is built.
    struct Step {
        const char* what;
        std::function<void()> change;
        std::function<GameObject*()> expected;
    };
    // The steps build on one another and cannot be reordered. While both objects are named Target
    // the older one wins, and after the load the active scene is searched before the kept objects.
    // Once second has been destroyed, no later step may use it.
    const std::vector<Step> steps = {
        {"the only one", [] {}, [&] { return &first; }},
        {"one made later comes after it", [&] { second = &GameObject::Create("Other"); second->set_name("Target"); },
         [&] { return &first; }},
        {"hidden, the next is found", [&] { first.SetActive(false); }, [&] { return second; }},
        {"renamed away", [&] { second->set_name("Renamed"); }, [] { return nullptr; }},
        {"renamed back", [&] { second->set_name("Target"); }, [&] { return second; }},
        {"destroyed", [&] { DestroyImmediate(*second); }, [] { return nullptr; }},
        {"shown again", [&] { first.SetActive(true); }, [&] { return &first; }},
        {"kept across loads", [&] { kept = &first; DontDestroyOnLoad(first); }, [&] { return kept; }},
        {"the new scene's own before the kept one", [&] { w.LoadSceneImmediate("Next"); },
         [&] { return w.activeScene().objects().front().get(); }},
        {"the kept one once the scene's is gone", [&] { DestroyImmediate(*w.activeScene().objects().front()); },
         [&] { return kept; }},
    };
    for (const Step& s : steps) {
        s.change();
        // Asked only after the change has run, so pointers set or objects made by that step are
        // the current ones.
        EXPECT_EQ(GameObject::Find("Target"), s.expected()) << s.what;
    }
    EXPECT_EQ(GameObject::Find("Renamed"), nullptr);
}

TEST_F(EngineTest, TemplatesDoNotShareStateWithTheirCopies) {
    GameObject& tpl = World::Current().CreateTemplate("Row");
    tpl.AddComponent<Counter>().count = 5;
    GameObject::Create("Slot", &tpl.transform()).transform().SetLocalPosition({1, 2, 3});
    EXPECT_EQ(tpl.GetComponent<Counter>()->awakes, 0);  // templates never run

    GameObject& a = Instantiate(tpl);
    GameObject& b = Instantiate(tpl);
    // Changes one copy both in a component and in a child's transform; the other copy and the
    // template must keep 5 and (1, 2, 3).
    a.GetComponent<Counter>()->count = 9;
    a.transform().GetChild(0).SetLocalPosition({0, 0, 0});
    EXPECT_EQ(b.GetComponent<Counter>()->count, 5);
    EXPECT_EQ(tpl.GetComponent<Counter>()->count, 5);
    EXPECT_EQ(b.transform().GetChild(0).localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(a.GetComponent<Counter>()->awakes, 1);
    // Counts the two Instantiate calls only; objects made with Create or CreateTemplate do not add
    // to it.
    EXPECT_EQ(World::Current().instantiateCount(), 2u);
}

TEST_F(EngineTest, ObjectsKeptAcrossASceneLoad) {
    World& w = World::Current();
    w.RegisterScene("A", [] { GameObject::Create("inA"); });
    w.RegisterScene("B", [] { GameObject::Create("inB"); });
    w.LoadSceneImmediate("A");
    GameObject& keeper = GameObject::Create("keeper");
    AddProbe(keeper, "k");
    // The keeper was made in scene A and would go with it; this call takes it out before the load
    // is asked for.
    DontDestroyOnLoad(keeper);
    Ref<GameObject> inA(GameObject::Find("inA"));
    ASSERT_TRUE(inA);
    w.LoadScene("B");
    EXPECT_TRUE(inA);  // the load waits for the end of the frame
    Frame();
    EXPECT_FALSE(inA);
    EXPECT_NE(GameObject::Find("inB"), nullptr);
    EXPECT_EQ(GameObject::Find("keeper"), &keeper);
    EXPECT_EQ(w.activeScene().name(), "B");
}

namespace {
// Counts the unload announcements and what the going scene still held then.
int unloadsHeard = 0;
bool sceneFullWhenHeard = false;
void HearUnload() {
    ++unloadsHeard;
    sceneFullWhenHeard = GameObject::Find("inA") != nullptr;
}
}  // namespace

TEST_F(EngineTest, AChildLivesInItsRootsSceneSoACopyParkedUnderAKeptObjectOutlivesALoad) {
    World& w = World::Current();
    w.RegisterScene("A", [] { GameObject::Create("inA"); });
    w.RegisterScene("B", [] {});
    w.LoadSceneImmediate("A");
    GameObject& holder = GameObject::Create("holder");
    DontDestroyOnLoad(holder);
    GameObject& parked = GameObject::Create("parked");
    GameObject& leaf = GameObject::Create("leaf", &parked.transform());
    parked.transform().SetParent(&holder.transform(), true);
    EXPECT_EQ(parked.scene(), &w.persistentScene());
    EXPECT_EQ(leaf.scene(), &w.persistentScene());  // the whole subtree moves

    // These are globals, so they are reset in case an earlier run of the test left values in them.
    unloadsHeard = 0;
    w.activeSceneUnloading.Add(&HearUnload);
    w.LoadSceneImmediate("B");
    // Taken off before B is loaded again further down, which would otherwise be heard as well.
    w.activeSceneUnloading.Remove(&HearUnload);
    EXPECT_EQ(unloadsHeard, 1);
    EXPECT_TRUE(sceneFullWhenHeard);  // heard before anything of the going scene went
    Ref<GameObject> parkedRef(parked), leafRef(leaf);
    ASSERT_TRUE(parkedRef);
    ASSERT_TRUE(leafRef);

    // Taken back under an object of the new scene, it goes with that scene's next load.
    GameObject& inB = GameObject::Create("inB");
    parked.transform().SetParent(&inB.transform(), true);
    EXPECT_EQ(leaf.scene(), &w.activeScene());
    // Loading the scene that is already active still replaces it, so everything in the old B goes,
    // while the holder stays in the persistent scene.
    w.LoadSceneImmediate("B");
    EXPECT_FALSE(parkedRef);
    EXPECT_FALSE(leafRef);
    EXPECT_TRUE(GameObject::Find("holder"));
}

TEST_F(EngineTest, LoadingAnUnknownSceneIsLoggedAndIgnored) {
    std::vector<std::string> errors;
    auto previous = Debug::SetSink([&](LogLevel l, std::string_view m, const Object*) {
        if (l == LogLevel::Error) errors.emplace_back(m);
    });
    World::Current().LoadScene("Nowhere");
    // The sink refers to the local errors list, so the previous one must be back before that list
    // goes out of scope.
    Debug::SetSink(previous);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(EngineTest, RefTurnsFalseWhenTheSlotIsReused) {
    GameObject* first = &GameObject::Create("first");
    Ref<GameObject> stale(first);
    DestroyImmediate(*first);
    GameObject& second = GameObject::Create("second");  // likely reuses the slot
    // A handle that only remembered the place would now point at second and turn true again.
    EXPECT_FALSE(stale);
    EXPECT_TRUE(Ref<GameObject>(second));
}

TEST_F(EngineTest, TimedDestroyWaitsAndIgnoresDeactivation) {
    GameObject& go = GameObject::Create("timed");
    Ref<GameObject> ref(go);
    Destroy(go, 0.2f);
    go.SetActive(false);
    for (int i = 0; i < 11; ++i) Frame();  // 0.183 s
    EXPECT_TRUE(ref);
    // Twelve frames come to just 0.2 s, where rounding could fall either way; the thirteenth, at
    // about 0.217 s, is clearly past it. Being inactive must not stop the clock.
    Frame();
    Frame();
    EXPECT_FALSE(ref);
}

namespace {
class Looper : public Behaviour {
    ZV_COMPONENT(Looper)
public:
    Routine CRLoop() {
        // Never finishes by itself, so it stops only when something stops it or its owner goes.
        for (;;) co_await NextFrame();
    }
};
// On its way out, moves another object (with a running routine) under itself and
// starts a routine on a sibling that is going too.
class Saboteur : public Behaviour {
    ZV_COMPONENT(Saboteur)
public:
    Ref<Looper> outsider;
    Ref<Looper> sibling;

protected:
    void OnDestroy() override {
        // Both changes arrive while the tree is already being destroyed: a new child joins it, and
        // a routine starts on an object about to go.
        if (outsider) outsider->transform().SetParent(&transform(), true);
        if (sibling) sibling->StartCoroutine(sibling->CRLoop());
    }
};
}  // namespace

TEST_F(EngineTest, NothingOfADestroyedTreeOutlivesItEvenWhenItsCallbacksChangeIt) {
    GameObject& root = GameObject::Create("root");
    Saboteur& saboteur = root.AddComponent<Saboteur>();
    Looper& sibling = GameObject::Create("sibling", &root.transform()).AddComponent<Looper>();
    Looper& outsider = GameObject::Create("outsider").AddComponent<Looper>();
    // The outsider is already running its loop when it is pulled into the dying tree, so its
    // routine has to be stopped along with it.
    outsider.StartCoroutine(outsider.CRLoop());
    saboteur.outsider = outsider;
    saboteur.sibling = sibling;
    Frame();
    Ref<Looper> outsiderRef(outsider);
    DestroyImmediate(root);
    EXPECT_FALSE(outsiderRef);  // it had become part of the tree
    // Zero covers both the outsider's old routine and the one started late on the sibling.
    EXPECT_EQ(World::Current().routines().RunningCount(), 0u);
    // Gives any routine left behind a chance to resume on an object that no longer exists.
    Frame();
    Frame();
}

TEST_F(EngineTest, ActiveInHierarchyFollowsEveryWayAParentChanges) {
    GameObject& root = GameObject::Create("Root");
    GameObject& mid = GameObject::Create("Mid", &root.transform());
    GameObject& leaf = GameObject::Create("Leaf", &mid.transform());
    GameObject& other = GameObject::Create("Other");
    root.SetActive(false);
    EXPECT_FALSE(leaf.activeInHierarchy());
    // Switching a node under an inactive parent changes nothing below it...
    mid.SetActive(false);
    mid.SetActive(true);
    EXPECT_FALSE(leaf.activeInHierarchy());
    // ... moving it out from under one does, and a copy takes its place's state.
    mid.transform().SetParent(&other.transform());
    EXPECT_TRUE(leaf.activeInHierarchy());
    GameObject& copy = Instantiate(mid, &root.transform());
    // The original is active under Other, so the copy cannot just take over that state: it has to
    // follow the inactive root it was placed under.
    EXPECT_FALSE(copy.transform().GetChild(0).gameObject().activeInHierarchy());
    root.SetActive(true);
    EXPECT_TRUE(copy.transform().GetChild(0).gameObject().activeInHierarchy());
}

TEST_F(EngineTest, ACopyKeepsTheRoomItsTemplateReservedForChildren) {
    GameObject& tpl = World::Current().CreateTemplate("Holder");
    tpl.transform().ReserveChildren(12);
    GameObject& copy = Instantiate(tpl);
    // The copy has no children, so this room can only come from the template's reservation. A
    // vector may hold more than asked for, hence at least 12.
    EXPECT_GE(copy.transform().children().capacity(), 12u);
}
