#pragma once
// CameraController: the camera trails the player along the lane with one
// jumpDistance of slack, only ever moving forward, and stops in GameOver.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace zorvik {

class GameManager;

class CameraController : public Behaviour {
    ZV_COMPONENT(CameraController)
public:
    Ref<Transform> parentPlayer;
    Ref<GameManager> gameManager;
    float originalDeltaZ = 0;
    float jumpDistance = 0;

protected:
    void Start() override;
    void LateUpdate() override;
};

}  // namespace zorvik
