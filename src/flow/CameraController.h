#pragma once
// CameraController: the camera trails the player along the lane with one
// jumpDistance of slack, only ever moving forward, and stops in GameOver. When a
// run starts or continues it stands at once where it stood at the start, relative
// to the player, so a continued run begins in view like a new one.

#include "flow/GameState.h"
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

    void OnGameStateChanged(GameState newState, GameState oldState);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;
};

}  // namespace zorvik
