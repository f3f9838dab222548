#pragma once
// Runs frames until a condition holds, letting background work finish between
// frames. Bounded, so a completion that never comes fails the test instead of hanging.

#include <chrono>
#include <functional>
#include <thread>

#include "platform/runtime/Engine.h"

namespace zorvik::test {

inline bool RunFramesUntil(Engine& engine, const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        engine.Frame(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

}  // namespace zorvik::test
