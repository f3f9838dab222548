/*
 * Keeps the coin balance in memory, hands each change to KitStorage and then raises the balance,
 * so listeners hear of it only after the store call.
 */
#include "platform/kit/CoinManager.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kit/KitStorage.h"

namespace zorvik {

void CoinManager::Awake() {
    if (!instance_.Claim(*this)) return;  // a duplicate on its way out
    Restore();
}

void CoinManager::Restore() {
    if (!KitStorage::HasKey(kCoinsKey)) KitStorage::SaveInt(kCoinsKey, initialCoins, true);
    coins_ = KitStorage::LoadCount(kCoinsKey, initialCoins);
    CoinsUpdated.Invoke(coins_);
}

// The test subtracts because coins_ + amount could overflow an int: with 999,999,990 held, adding
// 20 exceeds the 10 left and gives 1,000,000,000.
void CoinManager::AddCoins(int amount) {
    if (amount <= 0) return;
    // Saturate at the largest balance a stored count may hold.
    coins_ = amount > KitStorage::kMaxCount - coins_ ? KitStorage::kMaxCount : coins_ + amount;
    Store();
}

void CoinManager::RemoveCoins(int amount) {
    if (amount <= 0) return;
    coins_ = std::max(0, coins_ - amount);
    Store();
}

void CoinManager::Store() {
    KitStorage::SaveInt(kCoinsKey, coins_, false);
    CoinsUpdated.Invoke(coins_);
}

}  // namespace zorvik
