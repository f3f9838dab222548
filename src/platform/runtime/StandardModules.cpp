#include <memory>

#include "platform/anim/AnimationSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderModule.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/MainThreadModule.h"
#include "platform/services/AdsModule.h"
#include "platform/ui/UIModule.h"

namespace zorvik {

// Each engine subsystem with per-frame work adds its module here. Order matters
// where two modules share a frame hook: service completions come before
// behaviours run, the UI reads the pointer before Update, and the UI draws over
// the 3D frame.
void InstallStandardModules(Engine& engine) {
    MainThreadQueue::Clear();
    engine.AddModule(std::make_unique<MainThreadModule>());
    engine.AddModule(std::make_unique<AdsModule>());
    engine.AddModule(std::make_unique<PhysicsWorld>());
    engine.AddModule(std::make_unique<AnimationSystem>());
    RenderModule& render = engine.AddModule(std::make_unique<RenderModule>());
    render.SetOverlay(&engine.AddModule(std::make_unique<UIModule>()));
}

}  // namespace zorvik
