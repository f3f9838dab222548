#include <gtest/gtest.h>

#include "Probe.h"
#include "platform/core/Random.h"

using namespace zorvik;

namespace {

// Moves by random steps and spawns children at random times: a small scene
// whose outcome depends on the seed, the frame order and the routine timing.
class Wanderer : public Behaviour {
    ZV_COMPONENT(Wanderer)
public:
    Routine CRSpawn() {
        for (int i = 0; i < 5; ++i) {
            co_await WaitForSeconds(Random::Range(0.05f, 0.3f));
            GameObject& child = GameObject::Create("spark", &transform());
            child.transform().SetLocalPosition({Random::Range(-1.0f, 1.0f), 0, 0});
        }
    }

protected:
    void Start() override { StartCoroutine(CRSpawn()); }
    void Update() override { transform().Translate({Random::Range(-0.1f, 0.1f), 0, 0.05f}); }
};

std::vector<float> RunScene(std::uint64_t seed) {
    Engine engine(EngineConfig{seed});
    GameObject::Create("w").AddComponent<Wanderer>();
    engine.RunFrames(120);
    std::vector<float> out;
    Transform& t = GameObject::Find("w")->transform();
    out.push_back(t.position().x);
    out.push_back(t.position().z);
    for (Transform* c : t.children()) out.push_back(c->localPosition().x);
    return out;
}

}  // namespace

TEST(Determinism, SameSeedSameResultBitForBit) {
    std::vector<float> a = RunScene(7);
    std::vector<float> b = RunScene(7);
    ASSERT_EQ(a.size(), 7u);  // five children were spawned
    EXPECT_EQ(a, b);
    EXPECT_NE(a, RunScene(8));
}

TEST(Randomness, RangesFollowTheConventions) {
    Random::InitState(1);
    for (int i = 0; i < 200000; ++i) {
        int v = Random::Range(0, 5);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5);  // the upper end of an integer range is excluded
        float f = Random::Range(2.0f, 3.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 3.0f);  // both ends of a float range are included
    }
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(Random::Range(4, 4), 4);  // an empty integer range answers its lower end
}
