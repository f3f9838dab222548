#include "ui/UIManager.h"

#include "flow/GameManager.h"
#include "platform/kit/CoinManager.h"
#include "platform/kit/InAppPurchaser.h"
#include "platform/kit/PremiumFeatures.h"
#include "platform/services/OpenUrl.h"
#include "platform/kit/ScoreReporter.h"
#include "platform/ui/Text.h"
#include "player/InRunButton.h"
#include "ui/screens/AchievenmentListIngame.h"
#include "progression/SavedGameManager.h"
#include "ui/AdDisplayer.h"
#include "ui/AppInfo.h"
#include "progression/DeveloperBeHappy.h"
#include "ui/Pause.h"
#include "ui/WaitContinueText.h"
#include "ui/screens/CloudSaveDialogs.h"
#include "ui/screens/CouponDialog.h"
#include "ui/screens/GameOverScreen.h"
#include "ui/screens/HudScreen.h"
#include "ui/screens/LeaderboardPanel.h"
#include "ui/screens/ServicesAchievementsPanel.h"
#include "ui/screens/LoadingScreen.h"
#include "ui/screens/MapOpenedDialog.h"
#include "ui/screens/MessageBox.h"
#include "ui/screens/RewardButtons.h"
#include "ui/screens/ServicesPanel.h"
#include "ui/screens/SettingsPanel.h"
#include "ui/screens/SharePanel.h"
#include "ui/screens/ShopMessages.h"
#include "ui/screens/StartScreen.h"
#include "ui/screens/StorePanel.h"
#include "ui/screens/VersionPopup.h"

namespace zorvik {

UIManager::UIManager() {
    hits_.reserve(16);
    Expose("ShowGameOverUI", &UIManager::ShowGameOverUI);
}

void UIManager::OnEnable() {
    GameManager::GameStateChanged.Add(this, &UIManager::GameManager_GameStateChanged);
    WaitContinueText::OnComplete.Add(this, &UIManager::OnWaitContinue);
}

void UIManager::OnDisable() {
    GameManager::GameStateChanged.Remove(this, &UIManager::GameManager_GameStateChanged);
    WaitContinueText::OnComplete.Remove(this, &UIManager::OnWaitContinue);
}

void UIManager::Start() {
    if (gameOverScreen) gameOverScreen->AdsPlaying(false);
    Reset(true);
    ShowStartUI();
}

GameState UIManager::State() const { return gameManager ? gameManager->gameState() : GameState::Prepare; }

// Whether the wallet covers `coins`; the developer flag plays for free.
bool UIManager::CanPay(int coins) const {
    CoinManager* wallet = CoinManager::Instance();
    return AppInfo::GameMasterOn() || !wallet || wallet->Coins() >= coins;
}

// ---- Screens: each state shows its screens and hides the others' parts ----------

void UIManager::Reset(bool bShowLoading) {
    if (loading) loading->Show(bShowLoading);
    if (settings) settings->Hide();
    if (hud) hud->Reset();
    if (startScreen) startScreen->Reset(IsPremiumFeaturesEnabled());
    if (gameOverScreen) gameOverScreen->Reset();
    if (cloudSave) cloudSave->Reset();
    if (versionPopup) versionPopup->Reset();
    if (rewards) rewards->Reset();
    HideStoreUI();
    HideShareUI();
    OnHideAcheivementUI();
    HideLeaderboardUI();
    HideAchievementsUI();
    if (servicesPanel) servicesPanel->Hide();
}

void UIManager::ShowStartUI() {
    HideShareUI();  // the share card belongs to the game-over screen
    if (startScreen) startScreen->ShowForStart();
    if (gameOverScreen) gameOverScreen->ShowForStart();
    if (settings) settings->Hide();
    if (hud) hud->ShowForStart();
    if (versionPopup) versionPopup->ShowForStart();
    if (GameManager::GameCount() == 0) ShowDailyRewardBtn();
}

void UIManager::ShowGameUI() {
    HideShareUI();
    if (cloudSave) cloudSave->ShowForRun();
    if (versionPopup) versionPopup->ShowForRun();
    if (startScreen) startScreen->ShowForRun();
    if (gameOverScreen) gameOverScreen->ShowForRun();
    if (hud) hud->ShowForRun();
    if (rewards) rewards->Reset();
    OnHideAcheivementUI();
}

void UIManager::OnAcheivementUI() {
    if (achievementUI) achievementUI->OpenWindow();
}

void UIManager::OnHideAcheivementUI() {
    if (achievementUI) achievementUI->CloseWindow();
}

void UIManager::ShowGameOverUI() {
    if (hud) hud->ShowForGameOver();
    if (startScreen) startScreen->ShowForGameOver();
    if (settings) settings->Hide();
    if (gameOverScreen) gameOverScreen->ShowForGameOver();
    ShowDailyRewardBtn();
    if (rewards) rewards->ShowGameRewardBtn(true);
    if (IsPremiumFeaturesEnabled()) ShowShareUI();
}

void UIManager::ShowLoadingUI() {
    if (loading) loading->Show(true);
}

void UIManager::HideLoadingUI() {
    if (loading) loading->Hide();
}

void UIManager::SetLoadingText(std::string_view text) {
    if (loading) loading->SetText(text);
}

bool UIManager::IsLoadingUI() const { return loading && loading->IsShown(); }

void UIManager::ShowSettingsUI() {
    if (settings) settings->Show();
}

void UIManager::HideSettingsUI() {
    if (settings) settings->Hide();
    if (coupon) coupon->HideMessage();
}

void UIManager::ShowStoreUI() {
    if (SavedGameManager* saved = SavedGameManager::Instance()) saved->Save(false);
    InternalShowStoreUI(gameManager ? gameManager->insertCoin : 0);
}

void UIManager::HideStoreUI() {
    if (store) store->Hide();
}

void UIManager::InternalShowStoreUI(int coin) {
    ErrorMsgInShop(coin);
    if (store) store->Show();
}

void UIManager::ErrorMsgInShop(int coin) {
    if (shopMessages) shopMessages->ErrorMsgInShop(coin);
}

void UIManager::SuccessMsgInShop() {
    if (shopMessages) shopMessages->SuccessMsgInShop();
}

void UIManager::ShowShareUI() {
    if (sharePanel && IsPremiumFeaturesEnabled()) sharePanel->ShowShareUI();
}

void UIManager::HideShareUI() {
    if (sharePanel) sharePanel->HideShareUI();
}

void UIManager::ShowSharing() {
    if (sharePanel) sharePanel->ShowSharing();
}

// Signed out, the services' screens are not there yet: the press signs in instead.
static bool SignedInOrSigningIn() {
    ScoreReporter* reporter = ScoreReporter::Instance();
    if (!reporter || reporter->IsSignedIn()) return reporter != nullptr;
    reporter->SignIn();
    return false;
}

void UIManager::ShowLeaderboardUI() {
    if (SignedInOrSigningIn() && leaderboardPanel) leaderboardPanel->Show();
}

void UIManager::HideLeaderboardUI() {
    if (leaderboardPanel) leaderboardPanel->Hide();
}

void UIManager::ShowAchievementsUI() {
    if (SignedInOrSigningIn() && servicesAchievementsPanel) servicesAchievementsPanel->Show();
}

void UIManager::HideAchievementsUI() {
    if (servicesAchievementsPanel) servicesAchievementsPanel->Hide();
}

void UIManager::ShowServicesUI() {
    if (servicesPanel) servicesPanel->Show();
}

void UIManager::HideOpenMapUI() {
    if (mapOpened) mapOpened->HideOpenMapUI();
}

void UIManager::HideVersionPopupUI() {
    if (versionPopup) versionPopup->HideVersionPopupUI();
}

void UIManager::OnHideVersionPopupUI() {
    if (versionPopup) versionPopup->OnHideVersionPopupUI();
}

void UIManager::GotoUpgradeGooglePlayStore() {
    if (versionPopup) versionPopup->GotoUpgradeGooglePlayStore();
}

void UIManager::ShowKeyPad(bool show, bool upJump) {
    if (hud) hud->ShowKeyPad(show, upJump);
}

void UIManager::InitNextLevelInfo() {
    if (hud) hud->InitNextLevelInfo();
}

void UIManager::UpdateNextLevelInfo() {
    if (hud) hud->UpdateNextLevelInfo();
}

bool UIManager::ShowUnlockConditions(MapType map) {
    if (startScreen) return startScreen->ShowUnlockConditions(map);
    return AppInfo::Instance() && AppInfo::Instance()->IsUnLock(map);
}

void UIManager::ShowOpenMapCard(MapType map, bool showPrice) {
    if (startScreen) startScreen->ShowOpenMapCard(map, showPrice);
}

void UIManager::ShowLockedMapCard(MapType map) {
    if (startScreen) startScreen->ShowLockedMapCard(map);
}

void UIManager::ShowOtherGameCard() {
    if (startScreen) startScreen->ShowOtherGameCard();
}

void UIManager::ShowDeveloperUI() {
    if (developer) developer->gameObject().SetActive(true);
}

void UIManager::HideDeveloperBehappyUI() {
    if (developer) developer->gameObject().SetActive(false);
}

Text* UIManager::NextLevelInfoText(ItemType type) const { return hud ? hud->NextLevelInfoText(type) : nullptr; }

void UIManager::ShowDailyRewardBtn() {
    if (rewards) rewards->ShowDailyRewardBtn();
}

bool UIManager::IsPremiumFeaturesEnabled() const { return PremiumFeatures::IsEnabled(); }

void UIManager::ShowRewardUI(int reward) {
    if (rewards) rewards->ShowRewardUI(reward);
}

void UIManager::HideRewardUI() {
    if (rewards) rewards->HideRewardUI();
}

void UIManager::ShowCouponUI() {
    if (coupon) coupon->Show();
}

void UIManager::HideCouponUI() {
    if (coupon) coupon->Hide();
}

// ---- Buttons ------------------------------------------------------------------------

void UIManager::StartGame() {
    if (!gameManager || !gameManager->IsPrepareGame || State() != GameState::Prepare) return;
    // START plays the settled card's map; the developer's card opens its panel, and
    // a card that cannot be played brings the selector back to the map behind it.
    if (StartScreen* start = startScreen.Get()) {
        StartScreen::StartPress press = start->StartPressed();
        if (press == StartScreen::StartPress::OpenDeveloper) {
            ShowDeveloperUI();
            return;
        }
        if (press == StartScreen::StartPress::BackToField) {
            start->ShowFieldCard();
            return;
        }
    }
    // A wallet below the entry price plays for free (the game controller decides):
    // the start button never leads to a dead end.
    gameManager->StartGame(false, false);
}

void UIManager::ContinueGame() {
    if (!gameManager || State() != GameState::GameOver) return;
    GameOverScreen* offer = gameOverScreen.Get();
    if (offer && !offer->CanContinue()) return;
    if (offer && offer->IsAdFace()) {
        AdDisplayer* ads = AdDisplayer::Instance();
        if (!ads) return;
        ads->ClearRewardAdToEarnCoinsDelegate();
        AdDisplayer::CompleteRewardedAdToEarnCoins.Add(this, &UIManager::OnCompleteRewardedAdToEarnCoinsForContinue);
        AdDisplayer::CompleteRewardedAdToSkip.Add(this, &UIManager::OnCompleteRewardedAdToSkipForContinue);
        ads->ShowRewardedAdToEarnCoins(&UIManager::HideWatchForCoins);
        return;
    }
    if (!CanPay(gameManager->insertCoinForContinue)) {
        InternalShowStoreUI(gameManager->insertCoinForContinue);
        return;
    }
    Reset(false);
    ShowGameUI();
    gameManager->StartGame(true, false);
    AdsPlaying(false);
}

void UIManager::EndGame() {
    if (gameManager) gameManager->GameOver();
}

void UIManager::RestartGame() {
    if (AdDisplayer* ads = AdDisplayer::Instance(); ads && ads->showBannerAd) Advertising::HideBannerAd();
    if (gameManager) gameManager->RestartGame(0.2f);
}

void UIManager::GrabDailyReward() {
    if (rewards) rewards->GrabDailyReward();
}

void UIManager::WatchAdForCoins() {
    if (rewards) rewards->WatchAdForCoins();
}

void UIManager::OnCoupon(std::string_view text) {
    if (coupon) coupon->OnCoupon(text);
}

void UIManager::PurchaseRemoveAds() {
    if (InAppPurchaser* purchaser = InAppPurchaser::Instance()) purchaser->PurchaseRemoveAds();
}

void UIManager::RestorePurchase() {
    if (InAppPurchaser* purchaser = InAppPurchaser::Instance()) purchaser->RestorePurchase();
}

void UIManager::RateApp() {
    if (AppInfo* app = AppInfo::Instance()) OpenUrl::Open(app->PLAYSTORE_LINK);
}

void UIManager::ContactUs() {
    if (AppInfo* app = AppInfo::Instance()) OpenUrl::Open("mailto:" + app->SUPPORT_EMAIL);
}

void UIManager::OpenTwitterPage() {
    if (AppInfo* app = AppInfo::Instance()) OpenUrl::Open(app->TWITTER_LINK);
}

void UIManager::OpenFacebookPage() {
    if (AppInfo* app = AppInfo::Instance()) OpenUrl::Open(app->FACEBOOK_LINK);
}

void UIManager::ToggleMusic() {
    if (settings) settings->ToggleMusic();
}

void UIManager::ToggleEffect() {
    if (settings) settings->ToggleEffect();
}

void UIManager::ShowCharacterSelectionScene() {
    if (startScreen) startScreen->ShowCharacterSelectionScene();
}

void UIManager::AdsPlaying(bool isPlaying) {
    if (gameOverScreen) gameOverScreen->AdsPlaying(isPlaying);
}

bool UIManager::adsPlaying() const { return gameOverScreen && gameOverScreen->adsPlaying(); }

bool UIManager::IsJumpUpButtonInteractable() { return InRunButton::UnderPointer(hits_); }

// ---- Event handlers -------------------------------------------------------------

void UIManager::GameManager_GameStateChanged(GameState newState, GameState oldState) {
    if (newState == GameState::GameOver) {
        // The run's clip ends with the run, before its end's popups cover the field.
        if (sharePanel) sharePanel->StopRecording();
        if (hud) hud->ShowPauseButton(false);
        Invoke("ShowGameOverUI", 1.5f);
    } else if (newState == GameState::Playing) {
        ShowGameUI();
        // Only the share panel plays the clip, so only a game that offers it records one.
        if (sharePanel && IsPremiumFeaturesEnabled()) sharePanel->RecordRun(oldState != GameState::GameOver);
        AdsPlaying(false);
    }
}

void UIManager::ShowPausePanel() {
    if (State() != GameState::Playing) return;
    if (Pause* panel = pause.Get()) panel->gameObject().SetActive(true);
}

void UIManager::OnScoreUpdated(int newScore) {
    if (hud) hud->OnScoreUpdated(newScore);
}

void UIManager::OnLevelChange(const LevelInfo& level) {
    if (hud) hud->OnLevelChange(level);
}

void UIManager::OnOpenMap(const MapInfo& info) {
    if (mapOpened) mapOpened->OnOpenMap(info);
}

void UIManager::Version(bool requestSuccess, bool upGradeGooglePlay, const std::string& serverVersion) {
    if (versionPopup) versionPopup->Version(requestSuccess, upGradeGooglePlay, serverVersion);
}

void UIManager::UpdateContinueType(bool IsReward, int remainTime) {
    if (gameOverScreen) gameOverScreen->UpdateContinueType(IsReward, remainTime);
}

void UIManager::OnCompleteRewardedAdToEarnCoinsForContinue() {
    AdDisplayer::CompleteRewardedAdToEarnCoins.Remove(this, &UIManager::OnCompleteRewardedAdToEarnCoinsForContinue);
    AdDisplayer::CompleteRewardedAdToSkip.Remove(this, &UIManager::OnCompleteRewardedAdToSkipForContinue);
    if (hud) hud->ShowScore(false);
    if (gameOverScreen) gameOverScreen->StartCountdown();
}

void UIManager::OnCompleteRewardedAdToSkipForContinue() {
    AdDisplayer::CompleteRewardedAdToEarnCoins.Remove(this, &UIManager::OnCompleteRewardedAdToEarnCoinsForContinue);
    AdDisplayer::CompleteRewardedAdToSkip.Remove(this, &UIManager::OnCompleteRewardedAdToSkipForContinue);
}

void UIManager::HideWatchForCoins() {
    if (UIManager* ui = FindObjectOfType<UIManager>(); ui && ui->rewards) ui->rewards->ShowWatchForCoinsBtn(false);
}

void UIManager::OnWaitContinue() {
    Reset(false);
    ShowGameUI();
    if (gameManager) gameManager->StartGame(true, true);
    AdsPlaying(true);
}

// ---- Cloud saved game and sign-in -------------------------------------------------

void UIManager::OnGooglePlayLogin() {
    if (cloudSave) cloudSave->OnGooglePlayLogin();
}

void UIManager::RequestSavedGameOpen(SavedGameRequestType type, bool with_popup, GameSavedCompleteCallback callback) {
    if (cloudSave) cloudSave->RequestSavedGameOpen(type, with_popup, callback);
}

void UIManager::RequestSavedGameSave(bool with_popup, GameSavedCompleteCallback callback) {
    if (cloudSave) cloudSave->RequestSavedGameSave(with_popup, callback);
}

void UIManager::OnLoadedGame() {
    if (cloudSave) cloudSave->OnLoadedGame();
}

void UIManager::OnSavedGame() {
    if (cloudSave) cloudSave->OnSavedGame();
}


std::string_view UIManager::messageShown() const { return messageBox ? messageBox->messageShown() : std::string_view{}; }

}  // namespace zorvik
