#pragma once
// FirstPlaneController: the start platform. It glides in when a run starts,
// retreats once the player has jumped, moves to the last row reached for a
// continued run, and shows the look of the selected map.

#include <vector>

#include "flow/GameState.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "world/PlaneType.h"

namespace zorvik {

class PlayerController;

class FirstPlaneController : public Behaviour {
    ZV_COMPONENT(FirstPlaneController)
public:
    Ref<PlayerController> playerController;
    Vector3 initialPos;
    float backZ = 0;
    std::vector<FirstPlanType> mapTypeForFirstPlan;

    void InitPosition(Vector3 translate) { initialPos = translate; }
    void Continue();
    void ChangeToFirstPlane(MapType type);
    void OnGameStateChanged(GameState newState, GameState oldState);

    Routine WaitAndAppear();
    Routine WaitJump(float delay);
    Routine WaitAndHide();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
};

}  // namespace zorvik
