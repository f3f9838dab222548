// Lookups by type: a query names a concrete class, one of its bases or an interface,
// and finds the components that are of that kind, whatever order they meet in.

#include <gtest/gtest.h>

#include <vector>

#include "Probe.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

using namespace zorvik;
using namespace zorvik::test;

namespace {

// Deliberately not a Component, so a lookup by this type cannot rely on the component class chain.
// The protected non-virtual destructor stops anyone from deleting a component through this
// interface.
class Shouter {
public:
    virtual int Volume() const = 0;

protected:
    ~Shouter() = default;
};

class Animal : public Behaviour {
    ZV_COMPONENT(Animal)
};
// Shouter is the second base, so its part lies at a different address from the Animal part. A
// lookup by interface has to adjust the pointer, not merely reinterpret it.
class Dog : public Animal, public Shouter {
    ZV_COMPONENT(Dog)
public:
    int Volume() const override { return 7; }
};
class Puppy final : public Dog {
    ZV_COMPONENT(Puppy)
};
class Cat final : public Animal {
    ZV_COMPONENT(Cat)
};

TEST_F(EngineTest, GetComponentByBaseFindsDerivedComponentsOfEveryDepth) {
    GameObject& go = GameObject::Create("zoo");
    go.AddComponent<Rigidbody>();
    // Cat goes in before Puppy, so a query that both satisfy, such as Animal or Behaviour, must
    // answer with the cat. The Rigidbody added earlier is passed over because it is neither.
    Cat& cat = go.AddComponent<Cat>();
    Puppy& puppy = go.AddComponent<Puppy>();

    // Asked twice: the first answer is worked out, the second read from the table.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(go.GetComponent<Animal>(), &cat);
        EXPECT_EQ(go.GetComponent<Behaviour>(), &cat);
        EXPECT_EQ(go.GetComponent<Dog>(), &puppy);
        EXPECT_EQ(go.GetComponent<Puppy>(), &puppy);
        EXPECT_EQ(go.GetComponent<Cat>(), &cat);
        // Each object has its transform from creation, ahead of whatever is added later, so the
        // widest query finds it first.
        EXPECT_EQ(go.GetComponent<Component>(), &go.transform());
        EXPECT_EQ(go.GetComponent<Transform>(), &go.transform());
        EXPECT_EQ(go.GetComponent<Collider>(), nullptr);
        std::vector<Animal*> animals;
        go.GetComponents(animals);
        EXPECT_EQ(animals, (std::vector<Animal*>{&cat, &puppy}));
    }
}

TEST_F(EngineTest, GetComponentByInterfaceCrossCastsToTheInterface) {
    GameObject& go = GameObject::Create("kennel");
    go.AddComponent<Cat>();
    Puppy& puppy = go.AddComponent<Puppy>();
    for (int round = 0; round < 2; ++round) {
        Shouter* s = go.GetComponent<Shouter>();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s, static_cast<Shouter*>(&puppy));
        EXPECT_EQ(s->Volume(), 7);
    }
    EXPECT_EQ(GameObject::Create("empty").GetComponent<Shouter>(), nullptr);
}

TEST_F(EngineTest, CopiesAndParentsAnswerLookupsByBaseToo) {
    GameObject& tpl = World::Current().CreateTemplate("pen");
    tpl.AddComponent<BoxCollider>();
    // The child hangs under the template, so Instantiate has to copy both objects. The dog is then
    // found downwards from the copy, and the collider upwards from the dog.
    GameObject& child = GameObject::Create("inner", &tpl.transform());
    child.AddComponent<Dog>();
    GameObject& copy = Instantiate(tpl);
    EXPECT_NE(copy.GetComponent<Collider>(), nullptr);
    EXPECT_EQ(copy.GetComponent<Collider>(), copy.GetComponent<BoxCollider>());
    Dog* dog = copy.GetComponentInChildren<Animal>() ? copy.GetComponentInChildren<Dog>() : nullptr;
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(dog->GetComponentInParent<Collider>(), copy.GetComponent<Collider>());
    EXPECT_EQ(ObjectCast<Animal>(Object::Resolve(dog->Handle())), dog);
    // A handle names one object, either a component or a GameObject. Casting to the other kind
    // gives null, even though the dog belongs to a GameObject.
    EXPECT_EQ(ObjectCast<GameObject>(Object::Resolve(dog->Handle())), nullptr);
    EXPECT_EQ(ObjectCast<GameObject>(Object::Resolve(copy.Handle())), &copy);
    EXPECT_EQ(ObjectCast<Behaviour>(Object::Resolve(copy.Handle())), nullptr);
}

}  // namespace
