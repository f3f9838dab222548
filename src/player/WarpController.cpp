/*
 * Turns a touch by a collider under a PlayerController into a queued warp; touching again while
 * that plane still waits adds no second entry.
 */
#include "player/WarpController.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "player/PlayerController.h"
#include "world/PlaneController.h"

namespace zorvik {

WarpController::WarpController() { type = ItemType::Warp; }

bool WarpController::OnPreProcess(Collider& other) {
    if (PlayerController* player = other.GetComponentInParent<PlayerController>())
        player->Warp(GetComponentInParent<PlaneController>());
    return true;
}

}  // namespace zorvik
