#pragma once
// AchievementRewardPayer: the coin wallet's handler of AchievementManager::OnComplete,
// on the wallet's own object and subscribed while it is enabled. It opens the reward
// popup, unlocks the character given (stored under its name with an immediate flush)
// and pays the coins into the wallet.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"

namespace zorvik {

class AchievementRewardPayer : public Behaviour {
    ZV_COMPONENT(AchievementRewardPayer)
public:
    // Raised with the character's name (upper case) after a reward unlocked it, so a
    // character screen on show can redraw it unlocked.
    static inline Event<const std::string&> CharacterUnlocked;

    void OnAchievementComplete(const std::string& key, int reward, const std::string& character, bool showPopup);
    // True while a reward is being paid, so coins counted as found can leave it out.
    static bool IsPaying() { return paying_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline bool paying_ = false;
};

}  // namespace zorvik
