#include "platform/runtime/Engine.h"
#include "platform/runtime/MainThreadModule.h"

namespace zorvik {

// Each engine subsystem with per-frame work adds its module here.
void InstallStandardModules(Engine& engine) {
    // Completions of services and worker threads, delivered before behaviours run.
    MainThreadQueue::Clear();
    engine.AddModule(std::make_unique<MainThreadModule>());
}

}  // namespace zorvik
