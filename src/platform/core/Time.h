#pragma once
// Frame clocks. The main loop advances them once per frame; everything else reads.

#include <cstdint>

namespace zorvik {

class Time {
public:
    static float deltaTime() { return state_.deltaTime; }             // scaled frame time
    static float unscaledDeltaTime() { return state_.unscaledDeltaTime; }
    static float smoothDeltaTime() { return state_.smoothDeltaTime; }
    static float fixedDeltaTime() { return state_.fixedDeltaTime; }
    static double time() { return state_.time; }                      // scaled seconds since start
    static double unscaledTime() { return state_.unscaledTime; }
    static double realtimeSinceStartup() { return state_.unscaledTime; }
    static float timeScale() { return state_.timeScale; }
    static std::uint64_t frameCount() { return state_.frameCount; }
    static bool inFixedTimeStep() { return state_.inFixedStep; }

    static void SetTimeScale(float scale) { state_.timeScale = scale < 0 ? 0 : scale; }
    static void SetFixedDeltaTime(float step) { state_.fixedDeltaTime = step; }

    // Main loop only.
    static void Reset();
    static void BeginFrame(float unscaledDelta);
    static void SetFixedStep(bool inside, float dt);

private:
    struct State {
        float deltaTime = 0;
        float unscaledDeltaTime = 0;
        float smoothDeltaTime = 0;
        float fixedDeltaTime = 0.02f;
        float timeScale = 1;
        float frameDeltaTime = 0;  // deltaTime outside the fixed step
        double time = 0;
        double unscaledTime = 0;
        std::uint64_t frameCount = 0;
        bool inFixedStep = false;
    };
    static State state_;
};

}  // namespace zorvik
