/*
 * Adds points to the run, the current map and, once passed, the best score, then raises the points
 * before the new total. ResetScore leaves the per-map scores alone; Restore clears them too.
 */
#include "platform/kit/ScoreManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kit/KitStorage.h"

namespace zorvik {

void ScoreManager::Awake() {
    if (!instance_.Claim(*this)) return;  // a duplicate on its way out
    Restore();
}

void ScoreManager::AddScore(int points) {
    score_ += points;
    if (currentMap_ >= 0 && currentMap_ < kMaxMaps) mapScores_[currentMap_] += points;
    // Equalling the best score is no record, so the comparison is strict.
    if (score_ > highScore_) {
        highScore_ = score_;
        hasNewHighScore_ = true;
        KitStorage::SaveInt(kHighScoreKey, highScore_, false);
    }
    ScoreAdded.Invoke(points);
    ScoreUpdated.Invoke(score_);
}

void ScoreManager::ResetScore() {
    score_ = 0;
    hasNewHighScore_ = false;
    ScoreUpdated.Invoke(score_);
}

void ScoreManager::Restore() {
    highScore_ = KitStorage::LoadCount(kHighScoreKey, 0);
    mapScores_.fill(0);
    ResetScore();
}

}  // namespace zorvik
