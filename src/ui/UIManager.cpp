#include "ui/UIManager.h"

#include "flow/GameManager.h"
#include "foundation/GameUtils.h"
#include "platform/anim/Animator.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/kit/CoinManager.h"
#include "platform/kit/ScoreManager.h"
#include "platform/kit/ScoreReporter.h"
#include "platform/kit/SoundManager.h"
#include "platform/runtime/Engine.h"
#include "platform/services/OpenUrl.h"
#include "platform/services/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/BuffManager.h"
#include "player/PlayerController.h"
#include "progression/AchievementKeys.h"
#include "progression/AchievementManager.h"
#include "progression/SavedGameManager.h"
#include "ui/AppInfo.h"
#include "ui/ScreenToggles.h"
#include "ui/WaitContinueText.h"
#include "world/LevelManager.h"
#include "world/MapInfo.h"

#include <fmt/format.h>

namespace zorvik {

namespace {

using namespace screens;

constexpr const char* kLoadingText = "LOADING...";

}  // namespace

UIManager::UIManager() {
    hits_.reserve(16);
    Expose("ShowGameOverUI", &UIManager::ShowGameOverUI);
    Expose("HideTitleChange", &UIManager::HideTitleChange);
}

void UIManager::OnEnable() {
    GameManager::GameStateChanged.Add(this, &UIManager::GameManager_GameStateChanged);
    ScoreManager::ScoreUpdated.Add(this, &UIManager::OnScoreUpdated);
    LevelManager::LevelChange.Add(this, &UIManager::OnLevelChange);
    LevelManager::OnOpenMap.Add(this, &UIManager::OnOpenMap);
    AppInfo::OnVersion.Add(this, &UIManager::Version);
    AppInfo::OnRewardTimer.Add(this, &UIManager::UpdateContinueType);
    ScoreReporter::SignInCompleted.Add(this, &UIManager::OnSignInCompleted);
    WaitContinueText::OnComplete.Add(this, &UIManager::OnWaitContinue);
    BuffManager::OnSpawn.Add(this, &UIManager::BuffSpawn);
    BuffManager::OnDeSpawn.Add(this, &UIManager::BuffDeSpawn);
}

void UIManager::OnDisable() {
    GameManager::GameStateChanged.Remove(this, &UIManager::GameManager_GameStateChanged);
    ScoreManager::ScoreUpdated.Remove(this, &UIManager::OnScoreUpdated);
    LevelManager::LevelChange.Remove(this, &UIManager::OnLevelChange);
    LevelManager::OnOpenMap.Remove(this, &UIManager::OnOpenMap);
    AppInfo::OnVersion.Remove(this, &UIManager::Version);
    AppInfo::OnRewardTimer.Remove(this, &UIManager::UpdateContinueType);
    ScoreReporter::SignInCompleted.Remove(this, &UIManager::OnSignInCompleted);
    WaitContinueText::OnComplete.Remove(this, &UIManager::OnWaitContinue);
    BuffManager::OnSpawn.Remove(this, &UIManager::BuffSpawn);
    BuffManager::OnDeSpawn.Remove(this, &UIManager::BuffDeSpawn);
}

void UIManager::Start() {
    if (Text* t = score.Get()) scoreAnimator = t->GetComponent<Animator>();
    if (GameObject* b = dailyRewardBtn.Get()) dailyRewardAnimator = b->GetComponent<Animator>();
    if (Text* t = enoughMsg.Get()) errorMsgAnimator = t->GetComponent<Animator>();
    DisplayAppVersion = Application::version().empty() ? DisplayAppVersion : Application::version();
    isAdsPlaying = false;
    Reset(true);
    ShowStartUI();
}

GameState UIManager::State() const { return gameManager ? gameManager->gameState() : GameState::Prepare; }

// ---- Screens ----------------------------------------------------------------------

void UIManager::Reset(bool bShowLoading) {
    Show(loadingUI, bShowLoading);
    for (const Ref<GameObject>* o : {&settingsUI, &blockingUI, &header, &newBestScore, &bestPlayer, &mapSelector,
                                     &retryMenuButtons, &achievementButton, &menuButtons, &dailyRewardBtn,
                                     &gameRewardBtn, &appVersion, &watchForCoinsBtn, &MyRank})
        Show(*o, false);
    for (const Ref<Text>* t : {&title, &titleChange, &score, &savedgameEnable_text}) ShowOf(*t, false);
    for (const Ref<GameObject>* o : {&leaderboardBtn, &iapPurchaseBtn, &CouponBtn, &savedGamesBtn})
        Show(*o, IsPremiumFeaturesEnabled());
    HideStoreUI();
    HideSettingsUI();
    HideShareUI();
    HideVersionPopupUI();
    ShowKeyPad(false, false);
}

void UIManager::ShowStartUI() {
    Show(bottomRemoveADS, false);  // ads are never shown in this build
    IsShowRankProfile = false;
    Show(settingsUI, false);
    Show(blockingUI, false);
    Show(header, true);
    ShowOf(title, true);
    Write(versionText, fmt::format("Version : {}", DisplayAppVersion));
    for (const Ref<GameObject>* o : {&mapSelector, &retryMenuButtons, &achievementButton, &BestScoreObj}) Show(*o, true);
    Show(NextLevelInfoObj, false);
    // The character screen does not exist yet: its button stays hidden rather than dead.
    Show(characterSelectionBtn, false);
    if (GameManager::GameCount() == 0) ShowDailyRewardBtn();
}

void UIManager::ShowGameUI() {
    Show(header, true);
    ShowOf(score, true);
    ShowOf(title, false);
    ShowOf(savedgameEnable_text, false);
    ShowOf(savedgamedisplay, false);
    for (const Ref<GameObject>* o : {&appVersion, &mapSelector, &bestPlayer, &MyRank, &retryMenuButtons,
                                     &achievementButton, &dailyRewardBtn, &gameRewardBtn, &watchForCoinsBtn,
                                     &bottomRemoveADS})
        Show(*o, false);
    InitNextLevelInfo();
    if (gameManager)
        if (const LevelInfo* level = gameManager->GetCurrentLevelInfo()) ShowKeyPad(true, level->level.bulletFrequency > 0);
}

void UIManager::ShowGameOverUI() {
    Show(header, true);
    ShowOf(score, true);
    ShowOf(title, false);
    ShowOf(titleChange, false);
    for (const Ref<GameObject>* o : {&mapSelector, &bottomRemoveADS, &NextLevelInfoObj, &adsType, &watchForCoinsBtn,
                                     &settingsUI, &blockingUI})
        Show(*o, false);
    ShowKeyPad(false, false);
    Show(menuButtons, true);
    Show(BestScoreObj, true);
    IsShowRankProfile = true;
    if (isAdsPlaying)
        if (AppInfo* app = AppInfo::Instance()) app->StartRewardTimer();
    ScoreManager* scores = ScoreManager::Instance();
    bool record = scores && scores->HasNewHighScore();
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlaySound(record ? sound->newRecord : sound->recordFailed, true, 0.25f);
        sound->StopMusic();
    }
    Show(newBestScore, record);
    ShowDailyRewardBtn();
    // One save follows the seven, instead of one per achievement.
    if (AchievementManager* achievements = AchievementManager::Instance()) {
        const bool autoSave = achievements->AutoSave;
        achievements->AutoSave = false;
        for (std::string_view key : AchievementKeys::Death) achievements->AddAchievementProgress(key, 1, true, true);
        achievements->AutoSave = autoSave;
    }
    if (SavedGameManager* store = SavedGameManager::Instance()) {
        store->SavedGameSuccessSavedForWaitProcess = false;
        store->Save(HasInternet());
    }
}

void UIManager::ShowLoadingUI() { Show(loadingUI, true); }

void UIManager::HideLoadingUI() {
    Show(loadingUI, false);
    Write(loadingTxt, kLoadingText);
}

void UIManager::SetLoadingText(std::string_view text) { Write(loadingTxt, text); }

bool UIManager::IsLoadingUI() const { return loadingUI && loadingUI->activeInHierarchy(); }

void UIManager::ShowSettingsUI() {
    if (SavedGameManager* store = SavedGameManager::Instance()) store->Save(false);
    Show(settingsUI, true);
}

void UIManager::HideSettingsUI() { Show(settingsUI, false); }

void UIManager::ShowStoreUI() {
    if (SavedGameManager* store = SavedGameManager::Instance()) store->Save(false);
    InternalShowStoreUI(gameManager ? gameManager->insertCoin : 0);
}

void UIManager::HideStoreUI() { Show(storeUI, false); }

void UIManager::InternalShowStoreUI(int coin) {
    ErrorMsgInShop(coin);
    Show(storeUI, true);
}

void UIManager::ErrorMsgInShop(int coin) {
    CoinManager* wallet = CoinManager::Instance();
    if (wallet && wallet->Coins() >= coin) {
        Show(enoughMsgObj, false);
        return;
    }
    ShowShopMessage("Quarn is not enough !!", Color::red());
}

// A deep green: the plain one does not read on the light panel.
void UIManager::SuccessMsgInShop() { ShowShopMessage("Purchase Success !!", Color::Hex(0x1E9E3A)); }

void UIManager::ShowShopMessage(std::string_view message, Color color) {
    if (Text* t = enoughMsg.Get()) {
        t->SetText(message);
        t->SetColor(color);
    }
    Show(enoughMsgObj, true);
    if (Animator* a = errorMsgAnimator.Get()) a->Play("ErrorMsg");
}

void UIManager::HideOpenMapUI() { Show(openMapUI, false); }
void UIManager::HideVersionPopupUI() { Show(versionPopup, false); }

void UIManager::OnHideVersionPopupUI() {
    HideVersionPopupUI();
    if (Engine::HasCurrent()) Engine::Current().Quit();
}

void UIManager::GotoUpgradeGooglePlayStore() {
    if (AppInfo* app = AppInfo::Instance()) OpenUrl::Open(app->PLAYSTORE_LINK + app->BUNDLE_ID);
    OnHideVersionPopupUI();
}

void UIManager::ShowDailyRewardBtn() {
    // The daily reward timer belongs to the rewards; without it the button stays hidden.
}

// ---- Buttons ------------------------------------------------------------------------

void UIManager::StartGame() {
    if (!gameManager || !gameManager->IsPrepareGame || State() != GameState::Prepare) return;
    AppInfo* app = AppInfo::Instance();
    CoinManager* wallet = CoinManager::Instance();
    if (!(app && app->GameMaster) && wallet && wallet->Coins() < gameManager->insertCoin) {
        ShowStoreUI();
        return;
    }
    gameManager->StartGame(false, false);
}

void UIManager::ContinueGame() {
    if (!gameManager || State() != GameState::GameOver) return;
    if (continuBtn && !continuBtn->IsInteractable()) return;
    if (Shown(adsType)) return;  // no rewarded ads in this build: the ad face is never offered
    AppInfo* app = AppInfo::Instance();
    CoinManager* wallet = CoinManager::Instance();
    if (!(app && app->GameMaster) && wallet && wallet->Coins() < gameManager->insertCoinForContinue) {
        InternalShowStoreUI(gameManager->insertCoinForContinue);
        return;
    }
    Reset(false);
    ShowGameUI();
    gameManager->StartGame(true, false);
    isAdsPlaying = false;
}

void UIManager::EndGame() {
    if (gameManager) gameManager->GameOver();
}

void UIManager::RestartGame() {
    if (gameManager) gameManager->RestartGame(0.2f);
}

void UIManager::ToggleMusic() {
    if (SoundManager* sound = SoundManager::Instance()) sound->ToggleMusic();
}

void UIManager::ToggleEffect() {
    if (SoundManager* sound = SoundManager::Instance()) sound->ToggleEffect();
}

void UIManager::ShowCharacterSelectionScene() {
    if (World::Current().HasScene("CharacterSelection")) World::Current().LoadScene("CharacterSelection");
}

bool UIManager::IsJumpUpButtonInteractable() {
    Vector3 p = Input::mousePosition();
    GraphicRaycaster::RaycastAll({p.x, p.y}, hits_);
    return GraphicRaycaster::AnyHitNamed(hits_, {"JumpUp", "MagnetBtn", "ShieldBtn", "Resume", "Home"});
}

// ---- Event handlers -------------------------------------------------------------

void UIManager::GameManager_GameStateChanged(GameState newState, GameState /*oldState*/) {
    if (newState == GameState::GameOver) {
        Invoke("ShowGameOverUI", 1.5f);
    } else if (newState == GameState::Playing) {
        ShowGameUI();
        isAdsPlaying = false;
    }
}

void UIManager::OnScoreUpdated(int /*newScore*/) {
    if (Animator* a = scoreAnimator.Get(); a && a->gameObject().activeInHierarchy()) a->Play("NewScore");
}

void UIManager::OnLevelChange(const LevelInfo& level) {
    ShowOf(titleChange, true);
    CancelInvoke("HideTitleChange");
    Invoke("HideTitleChange", titleChangeSeconds);
    if (State() == GameState::Playing) ShowKeyPad(true, level.level.bulletFrequency > 0);
}

void UIManager::HideTitleChange() { ShowOf(titleChange, false); }

void UIManager::OnOpenMap(const MapInfo& info) {
    Write(openMapText, fmt::format("Open <color=yellow>{}</color> Map", info.title));
    Write(rewardCntText, fmt::format("x {}", info.reward_quarn));
    Show(openMapUI, true);
    if (CoinManager* wallet = CoinManager::Instance()) wallet->AddCoins(info.reward_quarn);
}

void UIManager::Version(bool requestSuccess, bool upGradeGooglePlay, const std::string& serverVersion) {
    if (!requestSuccess) {
        Show(appVersion, false);
        return;
    }
    if (upGradeGooglePlay) {
        Show(versionPopup, true);
        DisplayAppVersion = Application::version().empty() ? DisplayAppVersion : Application::version();
    } else {
        DisplayAppVersion = serverVersion;
    }
    if (State() == GameState::Prepare) Show(appVersion, true);
    Write(versionText, fmt::format("Version : {}", DisplayAppVersion));
}

void UIManager::UpdateContinueType(bool IsReward, int remainTime) {
    if (IsReward) {
        if (continuBtn) continuBtn->SetInteractable(false);
        Show(adsType, false);
        Show(quarnType, false);
        Show(waitType, true);
        Write(remainText, std::to_string(remainTime));
        return;
    }
    // The ad face needs a rewarded ad ready, which this build never has: the coin face.
    Show(adsType, false);
    Show(quarnType, true);
    if (gameManager) Write(quarnTypeCoinCount, fmt::format("x {}", gameManager->insertCoinForContinue));
    if (continuBtn) continuBtn->SetInteractable(true);
    Show(waitType, false);
}

void UIManager::OnCompleteRewardedAdToEarnCoinsForContinue() {
    ShowOf(score, false);
    Show(newBestScore, false);
    Show(blockingUI, true);
    if (WaitContinueText* countdown = continueText.Get()) countdown->StartMotion();
}

void UIManager::OnCompleteRewardedAdToSkipForContinue() {}

void UIManager::OnWaitContinue() {
    Reset(false);
    ShowGameUI();
    if (gameManager) gameManager->StartGame(true, true);
    isAdsPlaying = true;
}

void UIManager::OnSignInCompleted(bool success) {
    if (success) OnGooglePlayLoginSuccess();
}

// ---- Per frame ------------------------------------------------------------------

void UIManager::Update() {
    AppInfo* app = AppInfo::Instance();
    if (Text* gm = gmText.Get()) gm->SetEnabled(app && app->GameMaster);
    if (ScoreManager* scores = ScoreManager::Instance()) {
        if (scores->Score() != _UpdateScore) {
            _UpdateScore = scores->Score();
            Write(score, GameUtils::CommaText(_UpdateScore));
        }
        if (scores->HighScore() != _UpdateHighScore) {
            _UpdateHighScore = scores->HighScore();
            Write(bestScore, GameUtils::CommaText(_UpdateHighScore));
        }
    }
    if (CoinManager* wallet = CoinManager::Instance(); wallet && wallet->Coins() != _UpdateCoin) {
        _UpdateCoin = wallet->Coins();
        Write(coinText, GameUtils::CommaText(_UpdateCoin));
    }
    if (Shown(settingsUI)) {
        if (SoundManager* sound = SoundManager::Instance()) {
            Show(soundOnBtn, sound->IsMusicOn());
            Show(soundOffBtn, !sound->IsMusicOn());
            Show(soundEffectOnBtn, sound->IsEffectOn());
            Show(soundEffectOffBtn, !sound->IsEffectOn());
        }
        ScoreReporter* reporter = ScoreReporter::Instance();
        if (Text* id = login_googleid.Get()) {
            bool hasId = reporter && !reporter->UserId().empty();
            ShowOf(login_googleid, hasId);
            if (hasId) {
                std::string_view prefix = "Login ID: ";
                const std::string& user = reporter->UserId();
                const std::string& now = id->text();
                if (now.size() != prefix.size() + user.size() || now.compare(0, prefix.size(), prefix) != 0 ||
                    now.compare(prefix.size(), std::string::npos, user) != 0)
                    id->SetText(std::string(prefix) + user);
            }
        }
        if (SaveBtn && LoadBtn && googlePlayLoginObj) {
            SavedGameManager* store = SavedGameManager::Instance();
            bool canLoad = HasInternet() && store && store->SavedGameSuccessSavedForWaitProcess;
            if (LoadBtn->interactable() != canLoad) LoadBtn->SetInteractable(canLoad);
            ShowOf(LockLoadImg, !canLoad);
            Show(googlePlayLoginObj, reporter && !reporter->IsSignedIn());
        }
    }
}

}  // namespace zorvik
