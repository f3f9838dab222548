#include <gtest/gtest.h>

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/routine/Routine.h"
#include "platform/runtime/Engine.h"

using namespace zorvik;

namespace {

// A wait built as a named local keeps an owning capture's count right; the
// short form `co_await WaitUntil([owner] {...})` does not under GCC 12.
class OwningWait : public Behaviour {
    ZV_COMPONENT(OwningWait)
public:
    std::weak_ptr<int> watched;
    bool finished = false;

    Routine CRWait() {
        auto owner = std::make_shared<int>(1);
        watched = owner;
        auto ready = WaitUntil([owner] { return *owner > 1; });
        co_await ready;
        finished = true;
    }
    void Bump() {
        if (auto p = watched.lock()) ++*p;
    }
};

TEST(RoutineCapture, ANamedWaitKeepsOwningCapturesAlive) {
    Engine engine;
    OwningWait& b = GameObject::Create("w").AddComponent<OwningWait>();
    b.StartCoroutine(b.CRWait());
    engine.RunFrames(2);
    EXPECT_EQ(b.watched.use_count(), 2) << "the frame's local and the stored predicate";
    b.Bump();
    engine.RunFrames(2);
    EXPECT_TRUE(b.finished);
    EXPECT_TRUE(b.watched.expired()) << "everything is released once the routine ends";
}

}  // namespace
