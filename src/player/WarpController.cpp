#include "player/WarpController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "player/PlayerController.h"
#include "world/PlaneController.h"

namespace zorvik {

WarpController::WarpController() { type = ItemType::Warp; }

void WarpController::Start() { spin_ = transform().Find(kSpinChild); }

void WarpController::Update() {
    if (Transform* t = spin_.Get()) t->Rotate({0, 1, 0}, kSpinDegreesPerSecond * Time::deltaTime());
}

bool WarpController::OnPreProcess(Collider& other) {
    if (PlayerController* player = other.GetComponentInParent<PlayerController>())
        player->Warp(GetComponentInParent<PlaneController>());
    return true;
}

}  // namespace zorvik
