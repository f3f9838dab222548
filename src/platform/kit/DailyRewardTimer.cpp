/*
 * Answers how long the next reward must wait from a cached RewardSchedule, loaded on the first
 * question and again after Restore. Each question runs the schedule's clock check and stores the
 * times only when that changed them. GetRandomReward just picks an amount; the next wait starts
 * with ResetNextRewardTime.
 */
#include "platform/kit/DailyRewardTimer.h"

#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/core/Random.h"
#include "platform/kit/KitStorage.h"
#include "platform/kit/RewardSchedule.h"

namespace zorvik {

void DailyRewardTimer::Awake() {
    if (!instance_.Claim(*this)) return;  // a duplicate on its way out
}

double DailyRewardTimer::IntervalSeconds() const {
    return rewardIntervalHours * 3600.0 + rewardIntervalMinutes * 60.0 + rewardIntervalSeconds;
}

DateTime DailyRewardTimer::NextRewardTime() {
    const DateTime now = Clock::Now();
    return now.AddSeconds(TimeUntilReward());
}

void DailyRewardTimer::Load() {
    schedule_ = RewardSchedule{};
    stored_ = RewardSchedule::FromText(KitStorage::LoadString(kNextRewardTimeKey, ""), schedule_.next);
    DateTime held;
    if (RewardSchedule::FromText(KitStorage::LoadString(kHeldRewardTimeKey, ""), held)) schedule_.held = held;
    loaded_ = true;
}

void DailyRewardTimer::Store() {
    KitStorage::SaveString(kNextRewardTimeKey, RewardSchedule::ToText(schedule_.next), false);
    // Empty text stands for no held time, since FromText refuses it on the next load.
    KitStorage::SaveString(kHeldRewardTimeKey, schedule_.held ? RewardSchedule::ToText(*schedule_.held) : "", false);
    stored_ = true;
}

double DailyRewardTimer::TimeUntilReward() {
    if (!loaded_) Load();
    // With no readable next time the reward is due at once, and nothing is written until
    // ResetNextRewardTime.
    if (!stored_) return 0;
    double seconds = 0;
    if (schedule_.Check(Clock::Now(), IntervalSeconds(), seconds)) Store();
    return seconds;
}

int DailyRewardTimer::GetRandomReward() const { return Random::Range(minRewardValue, maxRewardValue + 1); }

void DailyRewardTimer::ResetNextRewardTime() {
    schedule_.next = Clock::Now().AddSeconds(IntervalSeconds());
    schedule_.held.reset();
    loaded_ = true;
    Store();
}

}  // namespace zorvik
