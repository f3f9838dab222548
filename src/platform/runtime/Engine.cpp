/*
 * Resets the static clock, input and random state for a new engine, then steps the world and the
 * modules through each frame in a fixed order. Time::deltaTime() collects in fixedAccumulator_
 * until it pays for whole fixed steps. Pause and quit are passed on only when their state changes.
 */
#include "platform/runtime/Engine.h"

#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/RenderModule.h"

namespace zorvik {

Engine* Engine::current_ = nullptr;

Engine::Engine(EngineConfig config) {
    current_ = this;
    Time::Reset();
    Input::Reset();
    Time::SetFixedDeltaTime(config.fixedDeltaTime);
    Random::InitState(config.seed);
    InstallStandardModules(*this);
}

Engine::~Engine() {
    // Objects go first, while the modules they are registered with still exist.
    world_.Clear();
    modules_.clear();
    // An engine made after this one has already taken over current_, and its pointer must survive
    // this destructor.
    if (current_ == this) current_ = nullptr;
}

Engine& Engine::Current() { return *current_; }

void Engine::Frame(float unscaledDelta) {
    // The delta goes by reference, so a module can replace it before Time reads it.
    for (auto& m : modules_) m->AdjustFrameTime(unscaledDelta);
    Time::BeginFrame(unscaledDelta);
    Clock::Tick(Time::unscaledDeltaTime());
    for (auto& m : modules_) m->BeginFrame();

    world_.RunStarts();
    const float step = Time::fixedDeltaTime();
    fixedAccumulator_ += Time::deltaTime();
    // At most as many steps as a third of a second needs, so a slow frame cannot snowball.
    int budget = static_cast<int>(0.3334f / step) + 1;
    // With a 0.02 step the budget is 17. The 1e-7 slack lets a sum that rounding left just short
    // of a step still count as one.
    while (fixedAccumulator_ >= step - 1e-7 && budget-- > 0) {
        fixedAccumulator_ -= step;
        Time::SetFixedStep(true, step);
        world_.RunFixedUpdate();
        for (auto& m : modules_) m->FixedStep(step);
        Time::SetFixedStep(false, step);
    }
    // Once the budget is spent, the time still owed is dropped, not carried into the next frame.
    if (budget <= 0) fixedAccumulator_ = 0;

    world_.RunStarts();
    world_.RunUpdate();
    world_.routines().ResumeFrame();
    for (auto& m : modules_) m->Animate(Time::deltaTime());
    world_.RunLateUpdate();
    for (auto& m : modules_) m->Render();
    world_.routines().ResumeEndOfFrame();
    world_.EndFrame();
    for (auto& m : modules_) m->EndFrame();
    Input::EndFrame();
}

void Engine::RemoveModule(const EngineModule* module) {
    // The render step must not go on drawing an overlay that is gone.
    if (RenderModule* render = GetModule<RenderModule>();
        render && render->overlay() && render->overlay() == dynamic_cast<const RenderOverlay*>(module))
        render->SetOverlay(nullptr);
    std::erase_if(modules_, [module](const std::unique_ptr<EngineModule>& m) { return m.get() == module; });
}

void Engine::RunFrames(int frames, float step) {
    for (int i = 0; i < frames && !quitRequested_; ++i) Frame(step);
}

void Engine::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    // paused_ is already updated, so under a hold neither the modules nor the world hear of the
    // change.
    if (pauseHeld_) return;
    for (auto& m : modules_) m->ApplicationPaused(paused);
    world_.SendApplicationPause(paused);
}

void Engine::ReplayApplicationPause(bool paused) { world_.SendApplicationPause(paused); }

void Engine::Quit() {
    if (quitRequested_) return;
    // The flag is set before the callback, so a Quit called from inside it returns at once.
    quitRequested_ = true;
    world_.SendApplicationQuit();
}

}  // namespace zorvik
