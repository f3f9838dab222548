/*
 * The daily button is polled: Update reads DailyRewardTimer and touches the label and the animator
 * only when something changed. Taking the daily reward pays through the popup and restarts the
 * timer. The ad button instead subscribes to two AdDisplayer events, one for a completed ad and
 * one for a skipped one, and whichever fires removes both subscriptions.
 */
#include "ui/screens/RewardButtons.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/kit/DailyRewardTimer.h"
#include "platform/kit/RewardPopup.h"
#include "platform/ui/Text.h"
#include "progression/AchievementKeys.h"
#include "progression/AchievementManager.h"
#include "progression/GameRewardController.h"
#include "ui/AdDisplayer.h"
#include "ui/screens/ScreenToggles.h"

namespace zorvik {

using namespace screens;

// Static because the ad call takes a plain function pointer; it reaches the button through
// playingButton_.
void RewardButtons::HidePlayingButton() { Show(playingButton_, false); }

void RewardButtons::Start() {
    // An animator set in the scene takes precedence over the one found on the button.
    if (GameObject* b = dailyRewardBtn.Get(); b && !dailyRewardAnimator) dailyRewardAnimator = b->GetComponent<Animator>();
}

void RewardButtons::Reset() {
    Show(dailyRewardBtn, false);
    Show(gameRewardBtn, false);
    Show(watchForCoinsBtn, false);
}

void RewardButtons::ShowDailyRewardBtn() {
    DailyRewardTimer* daily = DailyRewardTimer::Instance();
    if (daily && !daily->disable) Show(dailyRewardBtn, true);
}

void RewardButtons::ShowGameRewardBtn(bool show) { Show(gameRewardBtn, show); }
void RewardButtons::ShowWatchForCoinsBtn(bool show) { Show(watchForCoinsBtn, show); }

void RewardButtons::ShowRewardUI(int reward) {
    if (RewardPopup* popup = rewardUI.Get()) popup->Reward(reward);
}

void RewardButtons::HideRewardUI() {
    if (RewardPopup* popup = rewardUI.Get()) popup->Close();
}

void RewardButtons::Update() {
    DailyRewardTimer* daily = DailyRewardTimer::Instance();
    if (!daily || daily->disable || !Shown(dailyRewardBtn)) return;
    const double left = daily->TimeUntilReward();
    const bool ready = left <= 0;
    // The text changes once a second at most; it is written only then.
    const long long shown = ready ? -1 : static_cast<long long>(std::floor(left));
    // The value -1 stands for "ready", so reaching zero also counts as a change. With 3725.4
    // seconds left, shown is 3725 and the label reads 01:02:05.
    if (!dailyKnown_ || shown != shownSeconds_) {
        shownSeconds_ = shown;
        if (ready)
            Write(dailyRewardBtnText, "REWARD!");
        else
            Write(dailyRewardBtnText,
                  fmt::format("{:02}:{:02}:{:02}", shown / 3600 % 24, shown / 60 % 60, shown % 60));
    }
    // A trigger fires on the first pass and then only when readiness flips, not on every frame.
    // dailyKnown_ is set here, after the label check above has used it, so the first pass does
    // both.
    if (!dailyKnown_ || ready != dailyReady_) {
        if (Animator* a = dailyRewardAnimator.Get()) a->SetTrigger(ready ? "activate" : "deactivate");
        dailyReady_ = ready;
        dailyKnown_ = true;
    }
}

void RewardButtons::GrabDailyReward() {
    DailyRewardTimer* daily = DailyRewardTimer::Instance();
    // The button can be pressed while the countdown still runs; such a press does nothing.
    if (!daily || !daily->CanRewardNow()) return;
    ShowRewardUI(GameRewardController::CutDown(daily->GetRandomReward()));
    daily->ResetNextRewardTime();
    if (AchievementManager* achievements = AchievementManager::Instance())
        for (std::string_view key : AchievementKeys::DailyReward) achievements->AddAchievementProgress(key, 1, true, true);
}

void RewardButtons::WatchAdForCoins() {
    AdDisplayer* ads = AdDisplayer::Instance();
    if (!ads) return;
    ads->ClearRewardAdToEarnCoinsDelegate();
    // Added for this one ad only. Both handlers remove the pair, so a later ad does not pay once
    // for each earlier press.
    AdDisplayer::CompleteRewardedAdToEarnCoins.Add(this, &RewardButtons::OnCompleteRewardedAdToEarnCoins);
    AdDisplayer::CompleteRewardedAdToSkip.Add(this, &RewardButtons::OnCompleteRewardedAdToSkip);
    // Set before the ad is requested, since the callback may run as soon as the call is made.
    playingButton_ = gameRewardBtn;
    ads->ShowRewardedAdToEarnCoins(&HidePlayingButton);
}

void RewardButtons::OnCompleteRewardedAdToEarnCoins() {
    AdDisplayer::CompleteRewardedAdToEarnCoins.Remove(this, &RewardButtons::OnCompleteRewardedAdToEarnCoins);
    AdDisplayer::CompleteRewardedAdToSkip.Remove(this, &RewardButtons::OnCompleteRewardedAdToSkip);
    // The daily timer pays the amount but is not restarted by an ad.
    if (DailyRewardTimer* daily = DailyRewardTimer::Instance())
        ShowRewardUI(GameRewardController::CutDown(daily->GetRandomReward()));
}

// A skipped ad pays nothing; all that is left to do is to drop both subscriptions.
void RewardButtons::OnCompleteRewardedAdToSkip() {
    AdDisplayer::CompleteRewardedAdToEarnCoins.Remove(this, &RewardButtons::OnCompleteRewardedAdToEarnCoins);
    AdDisplayer::CompleteRewardedAdToSkip.Remove(this, &RewardButtons::OnCompleteRewardedAdToSkip);
}

}  // namespace zorvik
