#pragma once
// The score service: the score of the run in progress, one score per map for the
// current scene load, and the best score ever ("HIGHSCORE"). One instance; the
// first becomes Instance() and survives scene loads, a later one destroys itself.

#include <array>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"

namespace zorvik {

class ScoreManager : public Behaviour {
    ZV_COMPONENT(ScoreManager)
public:
    static constexpr const char* kHighScoreKey = "HIGHSCORE";
    static constexpr int kMaxMaps = 16;

    // Raised with the new score whenever it changes.
    static inline Event<int> ScoreUpdated;
    // Raised with the points of every AddScore.
    static inline Event<int> ScoreAdded;

    static ScoreManager* Instance() { return instance_.Get(); }

    int Score() const { return score_; }
    int HighScore() const { return highScore_; }
    // Whether the score of this run went past the best score held when the run began.
    bool HasNewHighScore() const { return hasNewHighScore_; }

    // The map that AddScore also counts for (an index of the game's map list).
    void SetCurrentMap(int map) { currentMap_ = map; }
    int currentMap() const { return currentMap_; }
    // The points scored on `map` since the scene was loaded; 0 for unknown maps.
    int GetScore(int map) const { return map >= 0 && map < kMaxMaps ? mapScores_[map] : 0; }

    void AddScore(int points);
    // Starts a new run's count at 0.
    void ResetScore();
    // Re-reads the best score and clears the run and per-map scores (scene start, cloud load).
    void Restore();

protected:
    void Awake() override;

private:
    int score_ = 0;
    int highScore_ = 0;
    bool hasNewHighScore_ = false;
    int currentMap_ = 0;
    std::array<int, kMaxMaps> mapScores_{};

    static inline SingleInstance<ScoreManager> instance_;
};

}  // namespace zorvik
