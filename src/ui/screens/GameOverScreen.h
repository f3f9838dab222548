#pragma once
// GameOverScreen: the menu shown 1.5 s after a run ends: the new-record badge,
// the continue offer with its three faces (coins, a rewarded ad, the wait after
// an ad-paid continue), the retry button, the blocking cover with the countdown
// of a free continue, the rank texts, and the line that says what ended the run.
// Showing it plays the record sound and saves the stored values.

#include <array>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "player/DeathCause.h"

namespace zorvik {

class Button;
class GameManager;
class RankBlock;
class GameObject;
class Text;
class WaitContinueText;

class GameOverScreen : public Behaviour {
    ZV_COMPONENT(GameOverScreen)
public:
    // ---- Set in the scene (any may be missing) ----
    Ref<GameManager> gameManager;
    Ref<GameObject> menuButtons, newBestScore, blockingUI;
    Ref<WaitContinueText> continueText;  // the countdown over blockingUI
    Ref<Button> continuBtn;
    Ref<GameObject> quarnType, adsType, waitType;
    Ref<Text> quarnTypeCoinCount, continueCntText, remainText;
    Ref<RankBlock> rankBlock;  // the place on the leaderboard and the neighbours
    Ref<GameObject> rankPanel;   // the block's card, shown with the game-over menu
    Ref<Text> causeText;         // what ended the run, hidden when the menu ended it
    std::array<std::string, kDeathCauseCount> causeTexts;  // by DeathCause; authored

    // ---- What the switchboard asks of it ----
    void Reset();
    void ShowForStart();
    void ShowForRun();
    void ShowForGameOver();

    // Whether the continue button takes a press now, and whether it offers the ad.
    bool CanContinue() const;
    bool IsAdFace() const;
    // A rewarded ad paid for the continue: the cover and the countdown come up.
    void StartCountdown();

    // Whether this run was resumed after a rewarded ad.
    void AdsPlaying(bool isPlaying) { isAdsPlaying = isPlaying; }
    bool adsPlaying() const { return isAdsPlaying; }

    // The line shown for `cause`; empty for None.
    const std::string& CauseText(DeathCause cause) const;

    // ---- Event handlers ----
    void UpdateContinueType(bool IsReward, int remainTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool isAdsPlaying = false;
};

}  // namespace zorvik
