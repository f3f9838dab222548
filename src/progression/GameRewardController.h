#pragma once
// GameRewardController: the cooldown of the timed game reward, the store's pack
// that pays coins for watching an ad. The next reward time is stored under
// "QTX_NEXT_GAME_REWARD_TIME" in the binary date-time form (local time), without a
// flush; with none stored the reward can be taken at once. Times are read through
// Clock. A clock set back neither pays early nor locks the reward for as long as
// it was moved (RewardSchedule); the original time is then held under
// HeldGameRewardTimePPK until the reward is taken.
//
// One live instance, kept across scene loads; a later one destroys its own object.

#include "platform/core/Behaviour.h"
#include "platform/core/DateTime.h"
#include "platform/kit/RewardSchedule.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"

namespace zorvik {

class GameRewardController : public Behaviour {
    ZV_COMPONENT(GameRewardController)
public:
    static constexpr const char* NextGameRewardTimePPK = "QTX_NEXT_GAME_REWARD_TIME";
    static constexpr const char* HeldGameRewardTimePPK = "QTX_NEXT_GAME_REWARD_TIME_HELD";

    // ---- Set in the scene ----
    int rewardIntervalHours = 6;
    int rewardIntervalMinutes = 0;
    int rewardIntervalSeconds = 0;
    int minRewardValue = 20;
    int maxRewardValue = 50;  // included

    static GameRewardController* Instance() { return instance_.Get(); }

    DateTime NextRewardTime();
    double TimeUntilReward();  // seconds; negative once due
    bool CanRewardNow() { return TimeUntilReward() <= 0; }
    int GetRandomReward() const;
    void ResetNextRewardTime();
    void StoreNextRewardTime(DateTime time);
    double IntervalSeconds() const;
    // Re-reads the stored times (after a cloud load or a wipe replaced them).
    void Restore() { loaded_ = false; }

    // Random rewards are paid in multiples of 5: 47 pays 45, 4 pays 0.
    static int CutDown(int reward) { return reward / 5 * 5; }

protected:
    void Awake() override;

private:
    void Load();
    void Store();
    static inline SingleInstance<GameRewardController> instance_;
    // The stored times, read once: the store's row asks every frame.
    RewardSchedule schedule_;
    bool stored_ = false;
    bool loaded_ = false;
};

}  // namespace zorvik
