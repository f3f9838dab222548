/*
 * Decides whether a trigger contact counts and then takes the item in two steps that kinds can
 * override. OnPreProcess may claim the contact, which skips sound, burst and removal;
 * OnPostProcess runs in either case and adds the effect, such as paying coins.
 */
#include "world/ItemController.h"

#include "flow/GameManager.h"
#include "platform/core/World.h"
#include "platform/kit/CoinManager.h"
#include "platform/kit/SoundManager.h"
#include "platform/physics/Collider.h"
#include "player/PlayerController.h"
#include "world/Burst.h"
#include "world/ItemManager.h"

namespace zorvik {

// Stricter than the test in OnTriggerEnter: a collider with no player controller above it gives
// null here, while there it still takes the item.
PlayerController* LivingPlayerOf(Collider& other) {
    if (!other.enabled() || !other.CompareTag("Player") || other.isTrigger()) return nullptr;
    PlayerController* player = other.GetComponentInParent<PlayerController>();
    if (!player || player->IsDead) return nullptr;
    GameManager* game = player->gameManager.Get();
    if (game && game->gameState() == GameState::GameOver) return nullptr;
    return player;
}

bool ItemController::OnPreProcess(Collider& /*other*/) { return false; }
void ItemController::OnPostProcess(Collider& /*other*/) {}

void ItemController::OnTriggerEnter(Collider& other) {
    if (!other.enabled() || !other.CompareTag("Player") || other.isTrigger()) return;
    // A collider of a player without a controller still takes the item.
    if (PlayerController* player = other.GetComponentInParent<PlayerController>()) {
        GameManager* game = player->gameManager.Get();
        if (player->IsDead || (game && game->gameState() == GameState::GameOver)) return;
    }
    if (!OnPreProcess(other)) {
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->coin, true, 1);
        ShowBurst(crachParticle, transform().position());
        Remove();
    }
    // Comes after Remove, so an override can meet an item that is already hidden and listed for
    // reuse.
    OnPostProcess(other);
}

void ItemController::Remove() {
    // The pool is searched by source; an item without one would wait there and never be found.
    if (ItemManager* items = ItemManager::Instance(); items && source)
        items->RecycleItem(gameObject());
    else
        Destroy(gameObject());
}

void GoldController::OnPostProcess(Collider& /*other*/) {
    if (CoinManager* wallet = CoinManager::Instance()) wallet->AddCoins(type == ItemType::BigCoin ? 10 : 1);
}

}  // namespace zorvik
