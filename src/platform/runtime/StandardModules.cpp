#include "platform/anim/AnimationSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/Engine.h"

namespace zorvik {

// Each engine subsystem with per-frame work adds its module here.
void InstallStandardModules(Engine& engine) {
    engine.AddModule(std::make_unique<PhysicsWorld>());
    engine.AddModule(std::make_unique<AnimationSystem>());
}

}  // namespace zorvik
