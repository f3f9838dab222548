/*
 * Works out how long the timed reward stays locked from a stored due time, read into schedule_ on
 * first use. The other time queries go through TimeUntilReward, which loads if needed, lets
 * RewardSchedule judge the clock and stores the schedule when Check returns true.
 * ResetNextRewardTime starts a new wait.
 */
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

void GameRewardController::Load() {
    // Starts from an empty schedule, so a held time from an earlier load cannot outlive its stored
    // key.
    schedule_ = RewardSchedule{};
    loaded_ = true;
    SavedGameManager* store = SavedGameManager::Instance();
    stored_ = store && store->HasPlayerPrefs(NextGameRewardTimePPK);
    if (!stored_) return;
    const DateTime now = Clock::Now();
    schedule_.next = store->GetTime(NextGameRewardTimePPK, now);
    if (store->HasPlayerPrefs(HeldGameRewardTimePPK)) schedule_.held = store->GetTime(HeldGameRewardTimePPK, now);
}

void GameRewardController::Store() {
    SavedGameManager* store = SavedGameManager::Instance();
    if (!store) return;
    store->SetTime(NextGameRewardTimePPK, schedule_.next);
    // The held key is deleted when nothing is held, or the next Load would bring the old time
    // back.
    if (schedule_.held)
        store->SetTime(HeldGameRewardTimePPK, *schedule_.held);
    else
        store->DeleteString(HeldGameRewardTimePPK);
    stored_ = true;
}

double GameRewardController::TimeUntilReward() {
    if (!loaded_) Load();
    if (!stored_) return 0;
    double seconds = 0;
    if (schedule_.Check(Clock::Now(), IntervalSeconds(), seconds)) Store();
    return seconds;
}

int GameRewardController::GetRandomReward() const { return Random::Range(minRewardValue, maxRewardValue + 1); }

void GameRewardController::ResetNextRewardTime() { StoreNextRewardTime(Clock::Now().AddSeconds(IntervalSeconds())); }

void GameRewardController::StoreNextRewardTime(DateTime time) {
    schedule_.next = time;
    schedule_.held.reset();
    // The schedule in memory is now the current one, so the next query must not Load over it.
    loaded_ = true;
    Store();
}

}  // namespace zorvik
