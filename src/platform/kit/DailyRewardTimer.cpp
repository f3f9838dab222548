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

double DailyRewardTimer::TimeUntilReward() {
    const DateTime now = Clock::Now();
    RewardSchedule schedule;
    if (!RewardSchedule::FromText(KitStorage::LoadString(kNextRewardTimeKey, ""), schedule.next)) return 0;
    DateTime held;
    if (RewardSchedule::FromText(KitStorage::LoadString(kHeldRewardTimeKey, ""), held)) schedule.held = held;
    double seconds = 0;
    if (schedule.Check(now, IntervalSeconds(), seconds)) {
        KitStorage::SaveString(kNextRewardTimeKey, RewardSchedule::ToText(schedule.next), false);
        KitStorage::SaveString(kHeldRewardTimeKey, schedule.held ? RewardSchedule::ToText(*schedule.held) : "", false);
    }
    return seconds;
}

int DailyRewardTimer::GetRandomReward() const { return Random::Range(minRewardValue, maxRewardValue + 1); }

void DailyRewardTimer::ResetNextRewardTime() {
    KitStorage::SaveString(kNextRewardTimeKey, RewardSchedule::ToText(Clock::Now().AddSeconds(IntervalSeconds())),
                           false);
    KitStorage::SaveString(kHeldRewardTimeKey, "", false);
}

}  // namespace zorvik
