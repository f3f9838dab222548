/*
 * Turns score, coin, map, run-state and death events into unlocks and progress on the live
 * AchievementManager. OnEnable subscribes the handlers and OnDisable takes them off again. Best
 * values go through RaiseToAtLeast, which keeps stored progress from falling, while single feats
 * and tallies go to the manager directly. Two handlers share state between events: OnCoinsUpdated
 * sums the rises in the wallet's balance, and OnGameStateChanged restarts that sum for a new run
 * and renews the balance it is measured from.
 */
#include "progression/AchievementTracker.h"

#include "flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/kit/CoinManager.h"
#include "platform/kit/ScoreManager.h"
#include "player/PlayerController.h"
#include "progression/AchievementManager.h"
#include "progression/AchievementRewardPayer.h"
#include "world/AppSettings.h"
#include "world/ItemManager.h"
#include "world/LevelManager.h"

namespace zorvik {
namespace {

using namespace std::string_view_literals;
// A run's score is offered to all three keys alike; the numbers in the names are not read here.
constexpr std::array kRunScores{"RunScore50"sv, "RunScore150"sv, "RunScore300"sv};
constexpr std::array kRunCoins{"RunCoins20"sv, "RunCoins60"sv};
constexpr std::array kOpenMaps{"OpenMaps3"sv, "OpenMapsAll"sv};

}  // namespace

void AchievementTracker::Awake() {
    // Built once, because a score update looks one up each time. The slot is the map's integer
    // value, which OnScoreUpdated uses as its index.
    for (std::size_t i = 0; i < mapScoreKeys_.size(); ++i)
        mapScoreKeys_[i] = "MapScore_" + std::string(MapTypeName(static_cast<MapType>(i)));
}

void AchievementTracker::OnEnable() {
    // Only the live manager's tracker counts; a reload's copy is on its way out.
    AchievementManager* own = GetComponent<AchievementManager>();
    counting_ = own && own == AchievementManager::Instance();
    if (!counting_) return;
    ScoreManager::ScoreAdded.Add(this, &AchievementTracker::OnScoreAdded);
    ScoreManager::ScoreUpdated.Add(this, &AchievementTracker::OnScoreUpdated);
    CoinManager::CoinsUpdated.Add(this, &AchievementTracker::OnCoinsUpdated);
    GameManager::GameStateChanged.Add(this, &AchievementTracker::OnGameStateChanged);
    LevelManager::OnOpenMap.Add(this, &AchievementTracker::OnOpenMap);
    PlayerController::PlayerDied.Add(this, &AchievementTracker::OnPlayerDied);
}

void AchievementTracker::OnDisable() {
    ScoreManager::ScoreAdded.Remove(this, &AchievementTracker::OnScoreAdded);
    ScoreManager::ScoreUpdated.Remove(this, &AchievementTracker::OnScoreUpdated);
    CoinManager::CoinsUpdated.Remove(this, &AchievementTracker::OnCoinsUpdated);
    GameManager::GameStateChanged.Remove(this, &AchievementTracker::OnGameStateChanged);
    LevelManager::OnOpenMap.Remove(this, &AchievementTracker::OnOpenMap);
    PlayerController::PlayerDied.Remove(this, &AchievementTracker::OnPlayerDied);
}

// Best-of-a-run achievements only ever rise: a weaker run leaves them where they are.
void AchievementTracker::RaiseToAtLeast(std::string_view key, float value) {
    AchievementManager* manager = AchievementManager::Instance();
    if (!manager) return;
    int index = manager->FindAchievementIndex(key);
    // An unknown key, an achieved entry and an equal or better value all end here. With 80 stored,
    // a run at 60 changes nothing and a run at 95 passes 95 on.
    if (index == -1 || manager->States[index].Achieved || manager->States[index].Progress >= value) return;
    manager->SetAchievementProgress(index, value, true, true);
}

void AchievementTracker::OnScoreAdded(int points) {
    AchievementManager* manager = AchievementManager::Instance();
    if (!manager) return;
    manager->Unlock("FirstLanding", true, true);
    // An exact match: a landing that pays 3 moves both tallies by one, and one that pays 2 moves
    // neither.
    if (points == kNarrowPlanePoints) {
        manager->AddAchievementProgress("Needle", 1, true, true);
        manager->AddAchievementProgress("Threader", 1, true, true);
    }
}

void AchievementTracker::OnScoreUpdated(int score) {
    if (score <= 0) return;
    for (std::string_view key : kRunScores) RaiseToAtLeast(key, static_cast<float>(score));
    if (ScoreManager* scores = ScoreManager::Instance()) {
        const int map = scores->currentMap();
        // A map number outside the key table gets no record of its own; the overall keys above
        // have been raised by then.
        if (map >= 0 && map < static_cast<int>(mapScoreKeys_.size()))
            RaiseToAtLeast(mapScoreKeys_[map], static_cast<float>(scores->GetScore(map)));
    }
    // Both use counts must still be zero when the score is 100 or more. Without an ItemManager
    // that can't be told, so nothing is unlocked.
    ItemManager* items = ItemManager::Instance();
    if (score >= kPuristScore && items && items->UseItemCount_Magnet == 0 && items->UseItemCount_Sheild == 0)
        if (AchievementManager* manager = AchievementManager::Instance()) manager->Unlock("Purist", true, true);
}

void AchievementTracker::OnCoinsUpdated(int balance) {
    // Coins that come in during a run were found in it, unless an achievement paid
    // them; the entry price goes out.
    if (RunIsPlaying() && lastBalance_ >= 0 && balance > lastBalance_ && !AchievementRewardPayer::IsPaying()) {
        runCoins_ += balance - lastBalance_;
        for (std::string_view key : kRunCoins) RaiseToAtLeast(key, static_cast<float>(runCoins_));
    }
    // Moves on after drops and reward payments too, so that they don't distort the next rise: from
    // 40 down to 30 and then up to 32 counts 2, not 0.
    lastBalance_ = balance;
}

// Asked of the scene's game manager, not remembered: a scene reload during a run
// starts the new scene in Prepare without telling anyone the run has gone.
bool AchievementTracker::RunIsPlaying() {
    GameObject* game = GameObject::FindWithTag("GameManager");
    GameManager* manager = game ? game->GetComponent<GameManager>() : nullptr;
    return manager && manager->gameState() == GameState::Playing;
}

void AchievementTracker::OnGameStateChanged(GameState newState, GameState oldState) {
    // A continue goes on with the same run's coins.
    if (newState == GameState::Playing && oldState == GameState::Prepare) runCoins_ = 0;
    // Replaces the starting -1, with which OnCoinsUpdated only notes the balance and counts
    // nothing.
    if (CoinManager* wallet = CoinManager::Instance()) lastBalance_ = wallet->Coins();
}

void AchievementTracker::OnOpenMap(const MapInfo&) {
    AppSettings* app = AppSettings::Current();
    if (!app) return;
    // Counted afresh from the settings, not summed from the events, so a repeated event can't
    // count a map twice.
    int open = 0;
    for (MapType map : kAllMaps)
        if (IsPlayableMap(map) && app->IsUnLock(map)) ++open;
    for (std::string_view key : kOpenMaps) RaiseToAtLeast(key, static_cast<float>(open));
}

void AchievementTracker::OnPlayerDied(DeathType type) {
    AchievementManager* manager = AchievementManager::Instance();
    if (!manager) return;
    if (type == DeathType::Damage) manager->Unlock("ShotDown", true, true);
    if (type == DeathType::OutOfView) manager->Unlock("LeftBehind", true, true);
}

}  // namespace zorvik
