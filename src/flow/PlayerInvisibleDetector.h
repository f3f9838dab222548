#pragma once
// PlayerInvisibleDetector: on the character model; ends the run with OutOfView
// when the model has ridden sideways off the screen.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace zorvik {

class GameManager;

class PlayerInvisibleDetector : public Behaviour {
    ZV_COMPONENT(PlayerInvisibleDetector)
public:
    Ref<GameManager> gameManager;

    // Out of view when the horizontal screen position is beyond either edge by
    // more than 300/1440 of the screen width. Public for tests.
    static bool IsOutOfView(float screenX, float screenWidth);

protected:
    void Start() override;
    void Update() override;
};

}  // namespace zorvik
