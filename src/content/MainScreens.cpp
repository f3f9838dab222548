#include "content/MainScreens.h"

#include "content/ScreenBlocks.h"
#include "content/screens/AchievementScreensContent.h"
#include "content/screens/CloudSaveContent.h"
#include "content/screens/CouponDialogContent.h"
#include "content/screens/DeveloperPanelContent.h"
#include "content/screens/GameOverScreenContent.h"
#include "content/screens/HouseAdContent.h"
#include "content/screens/HudScreenContent.h"
#include "content/screens/LeaderboardPanelContent.h"
#include "content/screens/ServicesAchievementsPanelContent.h"
#include "content/screens/MapOpenedDialogContent.h"
#include "content/screens/PausePanelContent.h"
#include "content/screens/PurchaseDialogContent.h"
#include "content/screens/RewardContent.h"
#include "content/screens/ServicesPanelContent.h"
#include "content/screens/SettingsPanelContent.h"
#include "content/screens/SharePanelContent.h"
#include "content/screens/StartScreenContent.h"
#include "content/screens/StorePanelContent.h"
#include "content/screens/VersionPopupContent.h"
#include "flow/GameManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIFactory.h"
#include "ui/AndroidBackButtonHandler.h"
#include "ui/UIManager.h"
#include "ui/screens/LoadingScreen.h"
#include "ui/screens/SaveFailedNotice.h"

namespace zorvik {
namespace {

// The announcements of what was earned (a gift's coins, a newly opened map, an
// achievement's coins and character) draw over the achievement cards that come with
// them: a card is a note that leaves by itself, an announcement waits for OK. The cloud
// save's message and wait (15) still come over both, as over every other dialog.
constexpr int kRewardSortingOrder = kAchievementCardSortingOrder + 1;

// The loading cover sits over everything and takes every tap.
void BuildLoadingScreen(UIManager& ui) {
    LoadingScreen& loading = ScreenHolder(ui, "LoadingScreen").AddComponent<LoadingScreen>();
    Canvas& top = UIFactory::CreateCanvas("CoverCanvas", 30);
    GameObject& cover = Cover(&top.transform(), "LoadingUI", Color::Hex(0x101726));
    loading.loadingTxt = Label(&cover.transform(), "LoadingTxt", "LOADING...", 60, kCentre, {0, 0}, {900, 200});
    loading.loadingUI = cover;
    ui.loading = loading;
}

// The notice that progress was not saved: over every screen and dialog, under the
// loading cover; it takes no taps, so play goes on under it.
void BuildSaveFailedNotice() {
    Canvas& canvas = UIFactory::CreateCanvas("SaveFailedCanvas", 28);
    GameObject& holder = GameObject::Create("SaveFailedNotice", &canvas.transform());
    SaveFailedNotice& notice = holder.AddComponent<SaveFailedNotice>();
    Image& strip = UIFactory::CreateImage(&canvas.transform(), "SaveFailedStrip", Color::Hex(0x8E1B1B, 0.92f), {1000, 170});
    strip.SetRaycastTarget(false);
    Place(RT(strip), kTop, {0, -330}, {1000, 170});
    Transform* s = &strip.transform();
    Label(s, "Message", SaveFailedNotice::kMessage, 52, kCentre, {0, 28}, {960, 70});
    notice.detail = Label(s, "Detail", SaveFailedNotice::kDetail, 32, kCentre, {0, -40}, {960, 50},
                          Color::Hex(0xFFD9D9));
    strip.gameObject().SetActive(false);
    notice.notice = strip.gameObject();
}

}  // namespace

UIManager& BuildMainScreens(GameManager& game) {
    GameObject& holder = GameObject::Create("UIManager");
    UIManager& ui = holder.AddComponent<UIManager>();
    ui.gameManager = game;

    // Later builders draw over earlier ones: the HUD first, the dialogs last.
    Transform* root = &UIFactory::CreateCanvas("ScreensCanvas", 10).transform();
    Transform* rewardRoot = &UIFactory::CreateCanvas("RewardCanvas", kRewardSortingOrder).transform();
    BuildHudScreen(root, ui);
    BuildStartScreen(root, ui);
    BuildGameOverScreen(root, ui);
    BuildRewards(root, rewardRoot, ui);
    BuildSettingsPanel(root, ui);
    BuildServicesPanel(root, ui);
    BuildSharePanel(root, ui);
    BuildLeaderboardPanel(root, ui);
    BuildServicesAchievementsPanel(root, ui);
    BuildMapOpenedDialog(rewardRoot, ui);
    BuildDeveloperPanel(root, ui);
    BuildVersionPopup(root, ui);
    BuildCloudSaveDialogs(root, ui);
    // The store and the coupon dialog cover the cloud-save status lines of the start screen.
    BuildStorePanel(root, ui);
    BuildCouponDialog(root, ui);
    BuildHouseAds(ui);
    BuildPurchaseDialog(ui);
    BuildAchievementList(root, ui);
    BuildAchievementReward(rewardRoot, ui);
    BuildAchievementStack(ui);
    BuildPausePanel(ui);
    BuildSaveFailedNotice();
    BuildLoadingScreen(ui);

    GameObject& back = GameObject::Create("BackButtonHandler");
    back.AddComponent<AndroidBackButtonHandler>().gameMgr = ui.gameManager;
    return ui;
}

}  // namespace zorvik
