#include "progression/GameRewardController.h"

#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/core/Random.h"
#include "platform/kit/RewardSchedule.h"
#include "progression/SavedGameManager.h"

namespace zorvik {

void GameRewardController::Awake() {
    if (!instance_.Claim(*this)) return;  // a duplicate on its way out
}

double GameRewardController::IntervalSeconds() const {
    return rewardIntervalHours * 3600.0 + rewardIntervalMinutes * 60.0 + rewardIntervalSeconds;
}

DateTime GameRewardController::NextRewardTime() { return Clock::Now().AddSeconds(TimeUntilReward()); }

double GameRewardController::TimeUntilReward() {
    const DateTime now = Clock::Now();
    SavedGameManager* store = SavedGameManager::Instance();
    if (!store || !store->HasPlayerPrefs(NextGameRewardTimePPK)) return 0;
    RewardSchedule schedule;
    schedule.next = store->GetTime(NextGameRewardTimePPK, now);
    if (store->HasPlayerPrefs(HeldGameRewardTimePPK)) schedule.held = store->GetTime(HeldGameRewardTimePPK, now);
    double seconds = 0;
    if (schedule.Check(now, IntervalSeconds(), seconds)) {
        store->SetTime(NextGameRewardTimePPK, schedule.next);
        if (schedule.held)
            store->SetTime(HeldGameRewardTimePPK, *schedule.held);
        else
            store->DeleteString(HeldGameRewardTimePPK);
    }
    return seconds;
}

int GameRewardController::GetRandomReward() const { return Random::Range(minRewardValue, maxRewardValue + 1); }

void GameRewardController::ResetNextRewardTime() { StoreNextRewardTime(Clock::Now().AddSeconds(IntervalSeconds())); }

void GameRewardController::StoreNextRewardTime(DateTime time) {
    SavedGameManager* store = SavedGameManager::Instance();
    if (!store) return;
    store->SetTime(NextGameRewardTimePPK, time);
    store->DeleteString(HeldGameRewardTimePPK);
}

}  // namespace zorvik
