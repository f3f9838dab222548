/*
 * Switches the game-over menu's objects between the start screen, a run and the end of a run, and
 * keeps the continue button's face current. ShowForGameOver fills the menu and then sets off the
 * sounds, the achievement progress and the save. The button's face is chosen apart from that, in
 * UpdateContinueType, which listens to AppInfo::OnRewardTimer while the component is enabled. The
 * objects on screen double as state: CanContinue and IsAdFace read them back instead of keeping
 * flags.
 */
#include "ui/screens/GameOverScreen.h"

#include <string>

#include <fmt/format.h>

#include "flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/kit/PremiumFeatures.h"
#include "platform/kit/ScoreManager.h"
#include "platform/kit/SoundManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/AchievementKeys.h"
#include "progression/AchievementManager.h"
#include "progression/SavedGameManager.h"
#include "progression/UserProfileManager.h"
#include "player/PlayerController.h"
#include "ui/AdDisplayer.h"
#include "ui/AppInfo.h"
#include "ui/WaitContinueText.h"
#include "ui/screens/RankBlock.h"
#include "ui/screens/ScreenToggles.h"

namespace zorvik {

using namespace screens;

void GameOverScreen::OnEnable() { AppInfo::OnRewardTimer.Add(this, &GameOverScreen::UpdateContinueType); }

void GameOverScreen::OnDisable() { AppInfo::OnRewardTimer.Remove(this, &GameOverScreen::UpdateContinueType); }

void GameOverScreen::Reset() {
    for (const Ref<GameObject>* o : {&blockingUI, &menuButtons, &newBestScore, &rankPanel}) Show(*o, false);
    ShowOf(causeText, false);
    if (RankBlock* rank = rankBlock.Get()) rank->Hide();
}

const std::string& GameOverScreen::CauseText(DeathCause cause) const {
    // None and an index past the authored lines both give the empty string. That string is static
    // because a reference is returned, and a local would be gone by then.
    auto i = static_cast<std::size_t>(cause);
    static const std::string none;
    return cause == DeathCause::None || i >= causeTexts.size() ? none : causeTexts[i];
}

void GameOverScreen::ShowForStart() {
    Show(blockingUI, false);
    Show(rankPanel, false);
    if (RankBlock* rank = rankBlock.Get()) {
        // The flag is set before UpdateBestPlayer, here as in ShowForGameOver, which raises it for
        // the same call.
        rank->IsShowRankProfile = false;
        rank->UpdateBestPlayer();
    }
    if (UserProfileManager* profiles = UserProfileManager::Instance()) profiles->ClearCoroutineAvatarImage();
}

void GameOverScreen::ShowForRun() {
    Show(rankPanel, false);
    if (RankBlock* rank = rankBlock.Get()) rank->Hide();
    if (UserProfileManager* profiles = UserProfileManager::Instance()) profiles->ClearCoroutineAvatarImage();
}

void GameOverScreen::ShowForGameOver() {
    // With the ad face down, IsAdFace answers false until UpdateContinueType has picked a face
    // again.
    Show(adsType, false);
    Show(blockingUI, false);
    Show(menuButtons, true);
    Show(rankPanel, true);
    PlayerController* player = gameManager ? gameManager->playerController.Get() : nullptr;
    // Without a game manager or a player the cause counts as None, whose empty line hides the text
    // below.
    const std::string& cause = CauseText(player ? player->deathCause() : DeathCause::None);
    Write(causeText, cause);
    ShowOf(causeText, !cause.empty());
    if (RankBlock* rank = rankBlock.Get()) {
        rank->IsShowRankProfile = true;
        rank->UpdateBestPlayer();
    }
    if (isAdsPlaying)
        if (AppInfo* app = AppInfo::Instance()) app->StartRewardTimer();
    ScoreManager* scores = ScoreManager::Instance();
    // Read once, so the sound and the badge agree; without a ScoreManager there is no record.
    bool record = scores && scores->HasNewHighScore();
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlaySound(record ? sound->newRecord : sound->recordFailed, true, 0.25f);
        sound->StopMusic();
    }
    Show(newBestScore, record);
    // One save follows the seven, instead of one per achievement.
    if (AchievementManager* achievements = AchievementManager::Instance()) {
        // The old value is put back afterwards rather than true, so a caller that had saving
        // switched off keeps it off.
        const bool autoSave = achievements->AutoSave;
        achievements->AutoSave = false;
        for (std::string_view key : AchievementKeys::Death) achievements->AddAchievementProgress(key, 1, true, true);
        achievements->AutoSave = autoSave;
    }
    if (SavedGameManager* store = SavedGameManager::Instance()) {
        store->SavedGameSuccessSavedForWaitProcess = false;
        store->SaveSoon(HasInternet());
    }
}

// A button missing from the scene does not block the continue.
bool GameOverScreen::CanContinue() const { return !continuBtn || continuBtn->IsInteractable(); }

bool GameOverScreen::IsAdFace() const { return Shown(adsType); }

void GameOverScreen::StartCountdown() {
    Show(newBestScore, false);
    Show(blockingUI, true);
    if (WaitContinueText* countdown = continueText.Get()) countdown->StartMotion();
}

// While the reward wait runs, the button is locked and shows the seconds left. Otherwise it gets
// the ad or the coin face and is unlocked.
void GameOverScreen::UpdateContinueType(bool IsReward, int remainTime) {
    if (IsReward) {
        if (continuBtn) continuBtn->SetInteractable(false);
        Show(adsType, false);
        Show(quarnType, false);
        Show(waitType, true);
        Write(remainText, std::to_string(remainTime));
        return;
    }
    AdDisplayer* ads = AdDisplayer::Instance();
    // Each condition must hold for the ad face; with continueGameCnt at 2 it shows "2", at 0 the
    // coin price comes up instead. The test includes gameManager, so the ad branch below can use
    // it unchecked.
    const bool adFace = PremiumFeatures::IsEnabled() && ads && ads->CanShowRewardedAd() && ads->watchAdToEarnCoins &&
                        gameManager && gameManager->continueGameCnt > 0;
    Show(adsType, adFace);
    Show(quarnType, !adFace);
    if (adFace)
        Write(continueCntText, std::to_string(gameManager->continueGameCnt));
    else if (gameManager)
        Write(quarnTypeCoinCount, fmt::format("x {}", gameManager->insertCoinForContinue));
    if (continuBtn) continuBtn->SetInteractable(true);
    Show(waitType, false);
}

}  // namespace zorvik
