#include "platform/core/Time.h"

namespace zorvik {

Time::State Time::state_;

void Time::Reset() { state_ = State{}; }

void Time::BeginFrame(float unscaledDelta) {
    // Very long frames (a debugger stop, a stalled window) count as a third of a second.
    if (unscaledDelta > 1.0f / 3.0f) unscaledDelta = 1.0f / 3.0f;
    if (unscaledDelta < 0) unscaledDelta = 0;
    state_.unscaledDeltaTime = unscaledDelta;
    state_.frameDeltaTime = unscaledDelta * state_.timeScale;
    state_.deltaTime = state_.frameDeltaTime;
    state_.smoothDeltaTime = state_.frameCount == 0 ? state_.deltaTime
                                                    : state_.smoothDeltaTime * 0.8f + state_.deltaTime * 0.2f;
    state_.time += state_.deltaTime;
    state_.unscaledTime += unscaledDelta;
    ++state_.frameCount;
}

void Time::SetFixedStep(bool inside, float dt) {
    state_.inFixedStep = inside;
    state_.deltaTime = inside ? dt : state_.frameDeltaTime;
}

}  // namespace zorvik
