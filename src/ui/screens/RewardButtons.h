#pragma once
// RewardButtons: the daily reward button with its timer ("REWARD!" when it can be
// taken), the watch-an-ad-for-coins button, and the reward popup they open. Both
// rewards are cut down to a multiple of 5 before they are shown and credited.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace zorvik {

class Animator;
class GameObject;
class RewardPopup;
class Text;

class RewardButtons : public Behaviour {
    ZV_COMPONENT(RewardButtons)
public:
    // ---- Set in the scene (any may be missing) ----
    Ref<GameObject> dailyRewardBtn, gameRewardBtn, watchForCoinsBtn;
    Ref<Text> dailyRewardBtnText, gameRewardBtnText;
    Ref<Animator> dailyRewardAnimator;  // taken from dailyRewardBtn on the first frame
    Ref<RewardPopup> rewardUI;

    // ---- What the switchboard asks of it ----
    void Reset();
    void ShowDailyRewardBtn();
    void ShowGameRewardBtn(bool show);
    void ShowWatchForCoinsBtn(bool show);
    void ShowRewardUI(int reward);
    void HideRewardUI();

    // ---- Buttons ----
    void GrabDailyReward();
    void WatchAdForCoins();
    void OnCompleteRewardedAdToEarnCoins();
    void OnCompleteRewardedAdToSkip();

protected:
    void Start() override;
    void Update() override;

private:
    // The play-start callback is a plain function: it finds the button to hide here.
    static void HidePlayingButton();
    static inline Ref<GameObject> playingButton_;
    bool dailyReady_ = false;
    long long shownSeconds_ = -2;
    bool dailyKnown_ = false;
};

}  // namespace zorvik
