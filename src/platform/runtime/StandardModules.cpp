#include <memory>

#include "platform/runtime/Engine.h"
#include "platform/ui/UIModule.h"

namespace zorvik {

// Each engine subsystem with per-frame work adds its module here.
void InstallStandardModules(Engine& engine) { engine.AddModule(std::make_unique<UIModule>()); }

}  // namespace zorvik
