#pragma once
// Moves the ad services on by each frame's unscaled time, before behaviours run.

#include "platform/core/Time.h"
#include "platform/runtime/EngineModule.h"
#include "platform/services/Advertising.h"

namespace zorvik {

class AdsModule final : public EngineModule {
public:
    void BeginFrame() override { Advertising::Tick(Time::unscaledDeltaTime()); }
};

}  // namespace zorvik
