#include "progression/AchievementRewardPayer.h"

#include "platform/core/GameObject.h"
#include "platform/kit/CoinManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "ui/screens/AchieveCompleteUI.h"
#include "progression/AchievementManager.h"
#include "progression/SavedGameManager.h"

namespace zorvik {

void AchievementRewardPayer::OnEnable() {
    // The copy a scene reload brings goes away with its wallet; it must not pay twice.
    if (CoinManager* own = GetComponent<CoinManager>(); own && own != CoinManager::Instance()) return;
    AchievementManager::OnComplete.Add(this, &AchievementRewardPayer::OnAchievementComplete);
}

void AchievementRewardPayer::OnDisable() {
    AchievementManager::OnComplete.Remove(this, &AchievementRewardPayer::OnAchievementComplete);
}

void AchievementRewardPayer::OnAchievementComplete(const std::string& key, int reward, const std::string& character,
                                                   bool showPopup) {
    if (showPopup)
        if (AchieveCompleteUI* popup = AchieveCompleteUI::Current()) {
            AchieveRewardSubType kind = RewardKindOf(reward, character);
            if (kind != AchieveRewardSubType::Max) popup->SetInfo(kind, key, reward, character);
        }
    if (!character.empty()) {
        if (SavedGameManager* store = SavedGameManager::Instance())
            store->SavePlayerPrefsInt(character, 1, false);
        else
            PlayerPrefs::SetInt(character, 1);
        // Flushed at once, but by the background writer: a completion lands in the
        // middle of a run, and its frame must not wait for the disk.
        PlayerPrefs::SaveSoon();
        CharacterUnlocked.Invoke(character);
    }
    if (reward >= 1)
        if (CoinManager* wallet = CoinManager::Instance()) {
            paying_ = true;
            wallet->AddCoins(reward);
            paying_ = false;
        }
}

}  // namespace zorvik
