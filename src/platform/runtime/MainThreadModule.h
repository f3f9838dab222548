#pragma once
// Runs the main-thread queue at the start of every frame, before behaviours update.

#include "platform/runtime/EngineModule.h"
#include "platform/runtime/MainThreadQueue.h"

namespace zorvik {

class MainThreadModule final : public EngineModule {
public:
    void BeginFrame() override { MainThreadQueue::RunPending(); }
};

}  // namespace zorvik
