#pragma once
// Runs the main-thread queue at the start of every frame, before behaviours
// update. In lockstep and scripted delivery it first waits for the workers, so
// every answer to work handed out before this frame is there to be run.

#include "platform/runtime/BackgroundWorker.h"
#include "platform/runtime/EngineModule.h"
#include "platform/runtime/MainThreadQueue.h"

namespace zorvik {

class MainThreadModule final : public EngineModule {
public:
    void BeginFrame() override {
        if (MainThreadQueue::mode() != DeliveryMode::Free) BackgroundWorker::DrainAll();
        MainThreadQueue::RunPending();
    }
};

}  // namespace zorvik
