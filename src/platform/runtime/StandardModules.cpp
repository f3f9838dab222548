#include <memory>

#include "platform/render/RenderModule.h"
#include "platform/runtime/Engine.h"

namespace zorvik {

// Each engine subsystem with per-frame work adds its module here.
void InstallStandardModules(Engine& engine) {
    engine.AddModule(std::make_unique<RenderModule>());
}

}  // namespace zorvik
