#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/runtime/Engine.h"

using namespace zorvik;

TEST(Smoke, EngineRuns) {
    Engine engine;
    GameObject& go = GameObject::Create("a");
    EXPECT_EQ(go.name(), "a");
    engine.RunFrames(3);
}
