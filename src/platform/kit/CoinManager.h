#pragma once
// The coin wallet: the player's Quarn coins, stored under "VELTA_COINS". A wallet
// that finds no stored balance starts with `initialCoins` and flushes it at once;
// later changes are stored without a flush. One instance, kept across scene loads.

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"

namespace zorvik {

class CoinManager : public Behaviour {
    ZV_COMPONENT(CoinManager)
public:
    static constexpr const char* kCoinsKey = "VELTA_COINS";

    int initialCoins = 100;  // set in the scene

    // Raised with the new balance whenever it changes.
    static inline Event<int> CoinsUpdated;

    static CoinManager* Instance() { return instance_.Get(); }

    int Coins() const { return coins_; }
    void AddCoins(int amount);
    // Takes up to `amount` coins; the balance never goes below 0.
    void RemoveCoins(int amount);
    // Re-reads the balance (creating it when absent).
    void Restore();

protected:
    void Awake() override;

private:
    void Store();
    int coins_ = 0;
    static inline SingleInstance<CoinManager> instance_;
};

}  // namespace zorvik
