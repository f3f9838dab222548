/*
 * Gives a timed buff to the player found on the touching collider or above it; other colliders get
 * nothing.
 */
#include "player/MagnetController.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "player/PlayerController.h"

namespace zorvik {

void MagnetController::OnPostProcess(Collider& other) {
    if (PlayerController* player = other.GetComponentInParent<PlayerController>()) player->AddBuff(type, duration);
}

}  // namespace zorvik
