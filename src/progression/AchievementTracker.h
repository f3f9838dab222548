#pragma once
// AchievementTracker: counts the achievements of our own design from the game's
// events: the first landing, landings on narrow planes, the best score of a run (in
// all and on each map), a run's coins, a run without items, the maps opened, and the
// ways a run can end. It sits on the achievement manager's object and counts nothing
// the game itself counts (AchievementKeys.h).

#include <array>
#include <string>

#include "flow/GameState.h"
#include "platform/core/Behaviour.h"
#include "player/DeathType.h"
#include "world/MapType.h"

namespace zorvik {

struct MapInfo;

class AchievementTracker : public Behaviour {
    ZV_COMPONENT(AchievementTracker)
public:
    static constexpr int kNarrowPlanePoints = 3;  // what a landing on the narrowest plane pays
    static constexpr int kPuristScore = 100;

    void OnScoreAdded(int points);
    void OnScoreUpdated(int score);
    void OnCoinsUpdated(int balance);
    void OnGameStateChanged(GameState newState, GameState oldState);
    void OnOpenMap(const MapInfo& map);
    void OnPlayerDied(DeathType type);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void RaiseToAtLeast(std::string_view key, float value);
    static bool RunIsPlaying();
    bool counting_ = false;
    int runCoins_ = 0;
    int lastBalance_ = -1;
    std::array<std::string, 8> mapScoreKeys_;  // "MapScore_<Map>" by map
};

}  // namespace zorvik
