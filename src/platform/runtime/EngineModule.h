#pragma once
// A subsystem the main loop drives (physics, animation, rendering, audio, input).
// Each hook runs at its place in the frame; see Engine::Frame.

namespace zorvik {

class EngineModule {
public:
    virtual ~EngineModule() = default;
    // Before the clocks move: a replay puts the recorded frame time here.
    virtual void AdjustFrameTime(float& /*unscaledDelta*/) {}
    virtual void BeginFrame() {}              // input is read here
    virtual void FixedStep(float /*dt*/) {}  // after FixedUpdate, once per fixed step
    virtual void Animate(float /*dt*/) {}    // after routines, before LateUpdate
    virtual void Render() {}                  // after LateUpdate
    virtual void EndFrame() {}                // after deferred destruction
    // The application was paused or resumed (the window lost or got focus).
    virtual void ApplicationPaused(bool /*paused*/) {}
};

}  // namespace zorvik
