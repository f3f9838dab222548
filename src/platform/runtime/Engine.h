#pragma once
// Engine: the main loop. It owns the world and the modules, and runs a frame
// in this order:
//   input -> FixedUpdate and the physics step (fixed 0.02 s steps, contacts
//   delivered after each step) -> Update -> routines and delayed calls ->
//   animation (clip events) -> LateUpdate -> render -> end-of-frame routines ->
//   deferred destruction and a pending scene load.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/runtime/EngineModule.h"

namespace zorvik {

struct EngineConfig {
    std::uint64_t seed = 0;
    float fixedDeltaTime = 0.02f;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent() { return current_ != nullptr; }

    World& world() { return world_; }

    // Adds a module; the engine owns it. Modules run in the order added.
    template <class M>
    M& AddModule(std::unique_ptr<M> module) {
        M& ref = *module;
        modules_.push_back(std::move(module));
        return ref;
    }
    // Adds a module that runs before every other: a source of input (a bot, a
    // replay) must feed Input before the UI and the game read it.
    template <class M>
    M& AddModuleFirst(std::unique_ptr<M> module) {
        M& ref = *module;
        modules_.insert(modules_.begin(), std::move(module));
        return ref;
    }
    // Removes and destroys a module (one that lives only as long as a window, say).
    void RemoveModule(const EngineModule* module);
    template <class M>
    M* GetModule() const {
        for (const auto& m : modules_)
            if (auto* p = dynamic_cast<M*>(m.get())) return p;
        return nullptr;
    }

    // One frame that lasted `unscaledDelta` seconds of real time.
    void Frame(float unscaledDelta);
    // The headless loop: `frames` frames of `step` seconds each.
    void RunFrames(int frames, float step = 1.0f / 60.0f);

    void SetPaused(bool paused);   // the application-pause callback
    bool paused() const { return paused_; }
    // While held, SetPaused keeps the window's state but tells the world nothing:
    // a replay sends the recorded pauses instead, with ReplayApplicationPause.
    void HoldApplicationPause(bool hold) { pauseHeld_ = hold; }
    void ReplayApplicationPause(bool paused);
    void Quit();                   // sends the quit callback and ends the loop
    bool quitRequested() const { return quitRequested_; }

private:
    World world_;
    std::vector<std::unique_ptr<EngineModule>> modules_;
    double fixedAccumulator_ = 0;
    bool paused_ = false;
    bool pauseHeld_ = false;
    bool quitRequested_ = false;

    static Engine* current_;
};

// Adds the engine's own modules (physics, animation) to a new engine.
void InstallStandardModules(Engine& engine);

}  // namespace zorvik
