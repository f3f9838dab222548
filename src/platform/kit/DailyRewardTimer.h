#pragma once
// The daily reward timer: when the next daily reward can be taken and how much it
// pays. The next time is stored under "VELTA_NEXT_DAILY_REWARD_TIME" in the binary
// date-time form (local time), without a flush; a device with none stored can take
// the reward at once. Times are read through Clock; a clock set back is allowed
// for as RewardSchedule says, with the original time held under kHeldRewardTimeKey. One instance, kept across scene
// loads; a later one destroys its own object.

#include "platform/core/Behaviour.h"
#include "platform/core/DateTime.h"
#include "platform/kit/RewardSchedule.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"

namespace zorvik {

class DailyRewardTimer : public Behaviour {
    ZV_COMPONENT(DailyRewardTimer)
public:
    static constexpr const char* kNextRewardTimeKey = "VELTA_NEXT_DAILY_REWARD_TIME";
    static constexpr const char* kHeldRewardTimeKey = "VELTA_NEXT_DAILY_REWARD_TIME_HELD";

    // ---- Set in the scene ----
    bool disable = false;  // no daily reward: its button stays hidden
    int rewardIntervalHours = 24;
    int rewardIntervalMinutes = 0;
    int rewardIntervalSeconds = 0;
    int minRewardValue = 30;
    int maxRewardValue = 80;  // included

    static DailyRewardTimer* Instance() { return instance_.Get(); }

    DateTime NextRewardTime();
    double TimeUntilReward();  // seconds; negative once due
    bool CanRewardNow() { return TimeUntilReward() <= 0; }
    int GetRandomReward() const;
    // The next reward waits one interval from now.
    void ResetNextRewardTime();
    double IntervalSeconds() const;
    // Re-reads the stored times (after a cloud load or a wipe replaced them).
    void Restore() { loaded_ = false; }

protected:
    void Awake() override;

private:
    void Load();
    void Store();
    static inline SingleInstance<DailyRewardTimer> instance_;
    // The stored times, read once: the button asks every frame.
    RewardSchedule schedule_;
    bool stored_ = false;
    bool loaded_ = false;
};

}  // namespace zorvik
