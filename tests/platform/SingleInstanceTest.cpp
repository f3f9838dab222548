// The app-wide managers' rule: the first to wake is the instance and survives
// scene loads, a later one destroys itself, and once the instance is gone the
// next one to wake takes its place.

#include <gtest/gtest.h>

#include "Probe.h"
#include "platform/core/SingleInstance.h"

using namespace zorvik;
using namespace zorvik::test;

namespace {

class Wallet : public Behaviour {
    ZV_COMPONENT(Wallet)
public:
    static Wallet* Instance() { return instance_.Get(); }
    int woken = 0;  // how far Awake got past the claim

protected:
    void Awake() override {
        if (!instance_.Claim(*this)) return;
        ++woken;
    }
    void OnDestroy() override { instance_.Release(*this); }

private:
    static inline SingleInstance<Wallet> instance_;
};

TEST_F(EngineTest, TheFirstManagerStaysThroughLoadsALaterOneGoesAndTheNextTakesAnEmptyPlace) {
    engine.world().RegisterScene("Next", [] {});
    Wallet& first = GameObject::Create("First").AddComponent<Wallet>();
    EXPECT_EQ(Wallet::Instance(), &first);
    EXPECT_EQ(first.woken, 1);

    Wallet& second = GameObject::Create("Second").AddComponent<Wallet>();
    EXPECT_EQ(second.woken, 0) << "a duplicate stops at the claim";
    Ref<GameObject> secondObject(second.gameObject());
    Frame();
    EXPECT_FALSE(secondObject) << "and its object is destroyed";
    EXPECT_EQ(Wallet::Instance(), &first);

    engine.world().LoadSceneImmediate("Next");
    EXPECT_EQ(Wallet::Instance(), &first) << "the instance survives a scene load";

    DestroyImmediate(first.gameObject());
    EXPECT_EQ(Wallet::Instance(), nullptr);
    Wallet& third = GameObject::Create("Third").AddComponent<Wallet>();
    EXPECT_EQ(Wallet::Instance(), &third);
    EXPECT_EQ(third.woken, 1);
}

}  // namespace
