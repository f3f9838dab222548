#pragma once
// UIManager: the screens of the game scene. It shows the loading cover, the
// start screen, the in-run HUD and the game-over screen as the game state moves,
// keeps the score, best score and coin texts current, forwards the buttons to
// the game manager and the kit services, and drives the cloud saved game from
// the settings panel and after sign-in (waiting cover and result messages).
// It decides no game flow of its own.

#include <string>
#include <string_view>
#include <vector>

#include "flow/GameState.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/CanvasRenderList.h"
#include "progression/SavedGameData.h"

namespace zorvik {

class Animator;
class Button;
class GameManager;
class Pause;
class WaitContinueText;
class GameObject;
class Image;
class Text;
struct LevelInfo;
struct MapInfo;

class UIManager : public Behaviour {
    ZV_COMPONENT(UIManager)
public:
    // The optional completion of a read or save request.
    using GameSavedCompleteCallback = void (*)(bool is_success);

    UIManager();

    // ---- Set in the scene (any may be missing; the steps that need it do nothing) ----
    Ref<GameManager> gameManager;
    Ref<Pause> pause;
    Ref<WaitContinueText> continueText;
    Ref<GameObject> loadingUI;
    Ref<Text> loadingTxt;
    Ref<GameObject> header;
    Ref<Text> title, titleChange, score, coinText, gmText, bestScore;
    Ref<GameObject> newBestScore;
    Ref<GameObject> mapSelector, retryMenuButtons, achievementButton, menuButtons, BestScoreObj, NextLevelInfoObj;
    Ref<GameObject> characterSelectionBtn;
    Ref<GameObject> dailyRewardBtn, gameRewardBtn, watchForCoinsBtn;
    Ref<GameObject> bottomRemoveADS, leaderboardBtn, iapPurchaseBtn, CouponBtn, savedGamesBtn;
    Ref<GameObject> settingsUI, soundOnBtn, soundOffBtn, soundEffectOnBtn, soundEffectOffBtn;
    Ref<GameObject> googlePlayLoginObj;
    Ref<Text> login_googleid;
    Ref<Button> SaveBtn, LoadBtn;
    Ref<Image> LockSaveImg, LockLoadImg;
    Ref<GameObject> msgUI, waitSaveGameObj;
    Ref<Text> saved_text, savedgameEnable_text, savedgamedisplay;
    Ref<GameObject> storeUI, openMapUI, versionPopup, appVersion, blockingUI, enoughMsgObj;
    Ref<Text> enoughMsg;
    Ref<Button> continuBtn;
    Ref<GameObject> quarnType, adsType, waitType;
    Ref<Text> quarnTypeCoinCount, continueCntText, remainText;
    Ref<Text> versionText;
    Ref<Text> openMapText, rewardCntText;
    Ref<GameObject> MyRank, bestPlayer;
    // Taken on the first frame from score, dailyRewardBtn and enoughMsg.
    Ref<Animator> scoreAnimator, dailyRewardAnimator, errorMsgAnimator;
    // Seconds the level-change caption stays up.
    float titleChangeSeconds = 1.5f;

    // ---- Screens ----
    void Reset(bool bShowLoading);
    void ShowStartUI();
    void ShowGameUI();
    void ShowGameOverUI();
    void ShowLoadingUI();
    void HideLoadingUI();
    void SetLoadingText(std::string_view text);
    bool IsLoadingUI() const;
    void ShowSettingsUI();
    void HideSettingsUI();
    void ShowStoreUI();
    void HideStoreUI();
    void InternalShowStoreUI(int coin);
    void ErrorMsgInShop(int coin);
    void HideOpenMapUI();
    void HideShareUI() {}
    void HideVersionPopupUI();
    void OnHideVersionPopupUI();
    void GotoUpgradeGooglePlayStore();
    void ShowKeyPad(bool show, bool upJump);
    void ShowDailyRewardBtn();
    bool IsPremiumFeaturesEnabled() const { return premiumFeatures; }
    bool premiumFeatures = false;  // no store, leaderboard or coupons in this build

    // ---- Buttons ----
    void StartGame();
    void ContinueGame();
    void EndGame();
    void RestartGame();
    void ToggleMusic();
    void ToggleEffect();
    void ShowCharacterSelectionScene();
    void AdsPlaying(bool isPlaying) { isAdsPlaying = isPlaying; }
    bool adsPlaying() const { return isAdsPlaying; }

    // Whether the pointer is over one of the in-run buttons the player must not take as a jump.
    bool IsJumpUpButtonInteractable();

    // ---- Event handlers ----
    void GameManager_GameStateChanged(GameState newState, GameState oldState);
    void OnScoreUpdated(int newScore);
    void OnLevelChange(const LevelInfo& level);
    void OnOpenMap(const MapInfo& info);
    void Version(bool requestSuccess, bool upGradeGooglePlay, const std::string& serverVersion);
    void UpdateContinueType(bool IsReward, int remainTime);
    // A rewarded ad paid for the continue: the countdown runs, then OnWaitContinue resumes for free.
    void OnCompleteRewardedAdToEarnCoinsForContinue();
    void OnCompleteRewardedAdToSkipForContinue();
    void OnWaitContinue();
    void OnSignInCompleted(bool success);

    // ---- Cloud saved game and sign-in ----
    void OnGooglePlayLoginSuccess();
    void OnGooglePlayLogin();
    void RequestSavedGameOpen(SavedGameRequestType type, bool with_popup, GameSavedCompleteCallback callback);
    void RequestSavedGameRead(bool with_popup, GameSavedCompleteCallback callback);
    void RequestSavedGameSave(bool with_popup, GameSavedCompleteCallback callback);
    void OnLoadedGame();
    void OnSavedGame();
    void SavedGameLoadedSuccess();
    void SavedGameSavedSuccess();
    void WaitSavedGameUIShow();
    void WaitSavedGameUIHide();
    void OnHideSavedGameResultMsbbox();
    bool startWaitSavedGame() const { return StartWaitSavedGame; }

    // The message box's text when it is shown, else empty.
    std::string_view messageShown() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void ShowMessage(std::string_view text);
    GameState State() const;
    void HideTitleChange();

    // One-shot handlers attached to the saved-game store's hooks.
    void OpenStart();
    void OpenEnd(const std::string& msg);
    void OpenError(const std::string& msg);
    void ReadStart();
    void ReadEnd(const std::string& end_msg, bool is_success);
    void ReadError(const std::string& load_msg);
    void SaveStart();
    void SaveEnd(const std::string& end_msg, bool is_success);
    void SaveError(const std::string& save_msg);
    void OpenFailed();

    std::string DisplayAppVersion = "1.0.0";
    bool isAdsPlaying = false;
    bool StartWaitSavedGame = false;
    bool IsShowRankProfile = false;
    int _UpdateScore = -1;
    int _UpdateHighScore = -1;
    int _UpdateCoin = -1;

    // What a chained open carries until it ends.
    SavedGameRequestType openType_ = SavedGameRequestType::None;
    bool openPopup_ = false;
    GameSavedCompleteCallback openCallback_ = nullptr;
    bool readPopup_ = false;
    GameSavedCompleteCallback readCallback_ = nullptr;
    bool savePopup_ = false;
    GameSavedCompleteCallback saveCallback_ = nullptr;

    std::vector<RaycastResult> hits_;  // reused by every hit test
};

}  // namespace zorvik
