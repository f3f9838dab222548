#pragma once
// UIManager: the switchboard of the game scene's screens. It follows the game
// state (start screen while Prepare, the HUD while Playing, the game-over screen
// 1.5 s after GameOver), shows and hides the screens together, and runs the few
// steps that cross screens (start, continue, the store on a coin shortage). The
// widgets, and what each screen does on its own, belong to the screens in
// src/ui/screens/; every operation the game's Parts name is kept here as a short
// forward, so a reader finds each name where the Parts put it.
//
// Adding a screen:
//   1. src/ui/screens/MyPanel.h/.cpp: a Behaviour that owns its widgets (as
//      Ref<> fields set by its builder), listens to the events it needs in
//      OnEnable/OnDisable, and has the handlers of its own buttons. It never
//      calls up into UIManager or another screen; what crosses screens goes
//      through a method here or through a typed event.
//   2. src/content/screens/MyPanelContent.h/.cpp: BuildMyPanel(canvas, ui)
//      adds the component with ScreenHolder(ui, "MyPanel") (a child of ui's
//      object, always active, so it hears events while its panel is hidden),
//      builds the widgets with the blocks of src/content/ScreenBlocks.h (Dialog,
//      Action, Label, the palette), wires its buttons to the component's
//      handlers (or to UIManager's forwards where a press crosses screens), and
//      sets `ui.myPanel`; it sets no other screen's fields. Call it from
//      BuildMainScreens (src/content/MainScreens.cpp): later calls draw on top.
//      src/content/screens/StorePanelContent.cpp is a short example.
//   3. Here: a `Ref<MyPanel> myPanel;` and, if the panel follows the game state,
//      a line in Reset / ShowStartUI / ShowGameUI / ShowGameOverUI.

#include <string>
#include <string_view>
#include <vector>

#include "flow/GameState.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/CanvasRenderList.h"
#include "progression/SavedGameData.h"
#include "world/ItemType.h"
#include "world/MapType.h"

namespace zorvik {

class AchieveCompleteUI;
class AchievenmentListIngame;
class AchievenmentStack;
class CloudSaveDialogs;
class CouponDialog;
class DeveloperBeHappy;
class GameManager;
class GameOverScreen;
class HouseAdScreen;
class HudScreen;
class LeaderboardPanel;
class LoadingScreen;
class MapOpenedDialog;
class MessageBox;
class Pause;
class PurchaseDialog;
class RewardButtons;
class ServicesAchievementsPanel;
class ServicesPanel;
class SettingsPanel;
class SharePanel;
class ShopMessages;
class StartScreen;
class StorePanel;
class Text;
class VersionPopup;
struct LevelInfo;
struct MapInfo;

class UIManager : public Behaviour {
    ZV_COMPONENT(UIManager)
public:
    // The optional completion of a read or save request.
    using GameSavedCompleteCallback = void (*)(bool is_success);

    UIManager();

    // ---- Set in the scene: the screens (any may be missing; what needs it does nothing) ----
    Ref<GameManager> gameManager;
    Ref<LoadingScreen> loading;
    Ref<HudScreen> hud;
    Ref<StartScreen> startScreen;
    Ref<GameOverScreen> gameOverScreen;
    Ref<SettingsPanel> settings;
    Ref<StorePanel> store;
    Ref<ShopMessages> shopMessages;
    Ref<MessageBox> messageBox;
    Ref<CloudSaveDialogs> cloudSave;
    Ref<MapOpenedDialog> mapOpened;
    Ref<VersionPopup> versionPopup;
    Ref<Pause> pause;
    Ref<AchievenmentListIngame> achievementUI;
    Ref<AchievenmentStack> achievementStack;
    Ref<AchieveCompleteUI> achievementReward;
    Ref<RewardButtons> rewards;
    Ref<CouponDialog> coupon;
    Ref<HouseAdScreen> houseAds;
    Ref<PurchaseDialog> purchase;
    Ref<SharePanel> sharePanel;
    Ref<ServicesPanel> servicesPanel;
    Ref<LeaderboardPanel> leaderboardPanel;
    Ref<ServicesAchievementsPanel> servicesAchievementsPanel;
    Ref<DeveloperBeHappy> developer;  // the Developer card's message panel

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
    void SuccessMsgInShop();
    void HideOpenMapUI();
    void ShowShareUI();
    void HideShareUI();
    void ShowSharing();
    // The game services' own screens; while signed out they start the sign-in instead.
    void ShowLeaderboardUI();
    void ShowAchievementsUI();
    void HideLeaderboardUI();
    void HideAchievementsUI();
    // The online-services dialog of the settings panel.
    void ShowServicesUI();
    void HideVersionPopupUI();
    void OnHideVersionPopupUI();
    void GotoUpgradeGooglePlayStore();
    void ShowKeyPad(bool show, bool upJump);
    // The pause panel over a run being played (the HUD's pause button, the back key).
    void ShowPausePanel();
    void InitNextLevelInfo();
    void UpdateNextLevelInfo();
    // The map selector settled on a card (GameManager::OnMapChange): the condition
    // rows of a map (true when it is open), then the texts of an open map, a locked
    // one or another game's card.
    bool ShowUnlockConditions(MapType map);
    void ShowOpenMapCard(MapType map, bool showPrice);
    void ShowLockedMapCard(MapType map);
    void ShowOtherGameCard();
    void ShowDeveloperUI();
    void HideDeveloperBehappyUI();
    // The progress row's text of an item kind, if the current condition names it.
    Text* NextLevelInfoText(ItemType type) const;
    void ShowDailyRewardBtn();
    // The kit's premium-features flag exists and is on.
    bool IsPremiumFeaturesEnabled() const;
    // The reward popup: it animates a gift and credits `reward` coins.
    void ShowRewardUI(int reward);
    void HideRewardUI();
    void ShowCouponUI();
    void HideCouponUI();

    // ---- Buttons ----
    void StartGame();
    void ContinueGame();
    void EndGame();
    void RestartGame();
    void ToggleMusic();
    void ToggleEffect();
    void ShowCharacterSelectionScene();
    // The achievement list window.
    void OnAcheivementUI();
    void OnHideAcheivementUI();
    void AdsPlaying(bool isPlaying);
    bool adsPlaying() const;
    void GrabDailyReward();
    void WatchAdForCoins();
    void OnCoupon(std::string_view text);
    void PurchaseRemoveAds();
    void RestorePurchase();
    void RateApp();
    void ContactUs();
    void OpenTwitterPage();
    void OpenFacebookPage();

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

    // ---- Cloud saved game and sign-in ----
    // What the settings panel's buttons and the coupon dialog ask for; the rest of the
    // cloud saved game's flow (sign-in, results, the waiting cover) is cloudSave's own.
    void OnGooglePlayLogin();
    void RequestSavedGameOpen(SavedGameRequestType type, bool with_popup, GameSavedCompleteCallback callback);
    void RequestSavedGameSave(bool with_popup, GameSavedCompleteCallback callback);
    void OnLoadedGame();
    void OnSavedGame();

    // The message box's text when it is shown, else empty.
    std::string_view messageShown() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    GameState State() const;
    // The continue ad's play-start callback, a plain function.
    static void HideWatchForCoins();
    bool CanPay(int coins) const;

    std::vector<RaycastResult> hits_;  // reused by every hit test
};

}  // namespace zorvik
