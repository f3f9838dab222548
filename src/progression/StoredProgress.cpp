/*
 * Brings the managers' in-memory values back in line with the stored preferences, one manager
 * after another, then announces the reload and flushes. A manager whose Instance() is null is
 * passed over, so Reload also works while only some of them exist.
 */
#include "progression/StoredProgress.h"

#include "platform/kit/CoinManager.h"
#include "platform/kit/DailyRewardTimer.h"
#include "platform/kit/ScoreManager.h"
#include "platform/kit/SoundManager.h"
#include "progression/AchievementManager.h"
#include "progression/CharacterManager.h"
#include "progression/GameRewardController.h"
#include "progression/SavedGameManager.h"
#include "ui/AppInfo.h"
#include "world/ItemManager.h"

namespace zorvik {

void StoredProgress::Reload() {
    if (CoinManager* wallet = CoinManager::Instance()) wallet->Restore();
    // The characters before the achievements: the achievements count their unlocks.
    if (CharacterManager* characters = CharacterManager::Instance()) characters->Restore();
    if (AchievementManager* achievements = AchievementManager::Instance()) achievements->Restore();
    if (ItemManager* items = ItemManager::Instance()) {
        items->Restore();
        // The key pad shows the stock it was last told about.
        ItemManager::ItemUpdated.Invoke(ItemType::Magnet, items->MagnetCount());
        ItemManager::ItemUpdated.Invoke(ItemType::Shield, items->ShieldCount());
    }
    if (AppInfo* app = AppInfo::Instance()) app->GetAllRestoreUnLock();
    if (ScoreManager* scores = ScoreManager::Instance()) scores->Restore();
    if (SoundManager* sound = SoundManager::Instance()) sound->Restore();
    if (GameRewardController* reward = GameRewardController::Instance()) reward->Restore();
    if (DailyRewardTimer* daily = DailyRewardTimer::Instance()) daily->Restore();
    // Listeners run after the last Restore, so they can read from several managers without meeting
    // a mix of old and new values.
    Reloaded.Invoke();
    // Passing false flushes the stored preferences alone and leaves the cloud copy unwritten; the
    // call waits for the disk.
    if (SavedGameManager* store = SavedGameManager::Instance()) store->Save(false);
}

}  // namespace zorvik
