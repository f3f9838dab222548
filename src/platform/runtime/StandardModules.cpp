#include "platform/runtime/Engine.h"

namespace zorvik {

// Each engine subsystem with per-frame work adds its module here.
void InstallStandardModules(Engine& /*engine*/) {}

}  // namespace zorvik
