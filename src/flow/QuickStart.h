#pragma once
// QuickStart: the run's start and retry by a tap, for as long as the scene has
// no start and game-over screens. A tap on the prepared field starts a run
// (the entry price is the screens' business, so this start is free); a tap
// once the game-over state has lasted a moment reloads the scene.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace zorvik {

class GameManager;

class QuickStart : public Behaviour {
    ZV_COMPONENT(QuickStart)
public:
    Ref<GameManager> gameManager;
    float retryDelay = 1.5f;  // the game-over screen's delay, so a late tap of the run does not retry

protected:
    void Update() override;

private:
    double gameOverSince_ = -1;
};

}  // namespace zorvik
