#include "platform/services/GameServices.h"

#include "platform/services/LocalGameServices.h"

namespace zorvik {
namespace {

// Never destroyed: a backend's worker may still be finishing while the process exits.
std::unique_ptr<GameServices>& Slot() {
    static auto* slot = new std::unique_ptr<GameServices>();
    return *slot;
}

}  // namespace

GameServices& GameServices::Current() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<LocalGameServices>();
    return *slot;
}

void GameServices::Use(std::unique_ptr<GameServices> backend) {
    auto& slot = Slot();
    if (slot) slot->WaitForIdle();
    slot = backend ? std::move(backend) : std::make_unique<LocalGameServices>();
}

}  // namespace zorvik
