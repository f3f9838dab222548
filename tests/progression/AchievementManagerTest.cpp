/*
 * Drives a real AchievementManager through progress, unlocks, storage, rewards and the screens
 * that show them. MakeManager fills the list before the object wakes, and waking reads the stored
 * states, so whatever a test puts in PlayerPrefs must be there first. States runs parallel to
 * AchievementList, and the same index forms the store key, as in AchievementState_0. Completions
 * leave through the OnComplete event, where the probe records them and the wallet's reward handler
 * pays. Cards, popups and list rows are then read back from plain objects.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "AchievementTestSupport.h"
#include "flow/GameManager.h"
#include "support/LogCapture.h"

using namespace zorvik;
using namespace zorvik::test;

namespace {

using AchievementTest = AchievementFixture;

// Counts notifications raised so far, whether already on the panel or still waiting in the
// backlog. With no current panel only the backlog counts. The test that uses it runs no frames, so
// no card has had time to leave.
int Cards(const AchievenmentStack& stack) {
    Transform* panel = stack.GetCurrentStack();
    return (panel ? panel->childCount() : 0) + static_cast<int>(stack.BackLog.size());
}

// A file that cannot be opened gives an empty string, which then fails the caller's search instead
// of stopping the test.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// The sums are 4, then 9.5, then 10, all exact in a float, so the goal is met by equality and not
// by overshooting.
TEST_F(AchievementTest, ProgressCompletesExactlyAtTheGoalAndOnlyOnce) {
    AchievementManager& m = MakeManager({Progressing("Ten", 10, 0)});
    m.AddAchievementProgress("Ten", 4, false, false);
    m.AddAchievementProgress("Ten", 5.5f, false, false);
    EXPECT_FALSE(m.States[0].Achieved);
    EXPECT_FLOAT_EQ(m.States[0].Progress, 9.5f);
    m.AddAchievementProgress("Ten", 0.5f, false, false);  // goal <= old + added
    EXPECT_TRUE(m.States[0].Achieved);
    EXPECT_FLOAT_EQ(m.States[0].Progress, 10);
    // With the achievement done, adding 3 and setting 20 must both be ignored; otherwise the probe
    // would hold a second entry.
    m.AddAchievementProgress("Ten", 3, true, true);
    m.SetAchievementProgress("Ten", 20, true, true);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"Ten:0::nopopup"}) << "raised once, popups off included";
    EXPECT_EQ(m.GetAchievedCount(), 1);
}

// A step number is the progress divided by the step size, rounded down, and LastProgressUpdate
// holds the highest one reached. With a step of 3, progress 7 is step 2. A card is due only when
// that number rises, which is why nine additions of 1 give three cards.
TEST_F(AchievementTest, ProgressNotificationsComeAtEachStepAndOnlyTheHighestOfAJump) {
    AchievenmentStack& stack = MakeStack();
    AchievementManager& m = MakeManager({Progressing("Steps", 10, 3), Progressing("Jump", 10, 3),
                                         Progressing("Tiny", 10, 0.5f), Progressing("Quiet", 10, 3)});
    m.NumberOnScreen = 100;
    for (int i = 0; i < 9; ++i) m.AddAchievementProgress("Steps", 1, true, true);
    EXPECT_EQ(m.States[0].LastProgressUpdate, 3);
    EXPECT_EQ(Cards(stack), 3) << "steps 3, 6 and 9";

    m.AddAchievementProgress("Jump", 7, true, true);
    EXPECT_EQ(m.States[1].LastProgressUpdate, 2);
    EXPECT_EQ(Cards(stack), 4) << "0 to 7 is one notification, for step 2";

    for (int i = 0; i < 9; ++i) m.AddAchievementProgress("Tiny", 1, true, true);
    EXPECT_EQ(Cards(stack), 4) << "a step below 1 never notifies";

    // Both flags are off, so no card appears, but the step number still moves on. Without that, a
    // later call with popups on would announce a step already passed.
    m.AddAchievementProgress("Quiet", 7, false, false);
    EXPECT_EQ(m.States[3].LastProgressUpdate, 2) << "the step is remembered without a popup";
    EXPECT_EQ(Cards(stack), 4);
}

TEST_F(AchievementTest, AParentBlocksAddedProgressButNotSetProgress) {
    AchievementManager& m = MakeManager({Progressing("Parent", 5, 0), Progressing("Child", 10, 0)});
    // Set after the manager has woken, so the test relies on the parent being looked up at the
    // time of the call.
    m.AchievementList[1].ParentKey = "Parent";
    m.AddAchievementProgress("Child", 3, false, false);
    EXPECT_FLOAT_EQ(m.States[1].Progress, 0);
    m.SetAchievementProgress("Child", 4, false, false);
    EXPECT_FLOAT_EQ(m.States[1].Progress, 4);
    m.SetAchievementProgress("Child", 2, false, false);
    EXPECT_FLOAT_EQ(m.States[1].Progress, 2) << "set progress may go down";
    // Reaching 5 completes the parent and lifts the block. The child then goes from 2 to 5; the 3
    // refused earlier is not made up for.
    m.AddAchievementProgress("Parent", 5, false, false);
    m.AddAchievementProgress("Child", 3, false, false);
    EXPECT_FLOAT_EQ(m.States[1].Progress, 5);
}

// Unlock is the way to complete an achievement without progression. Progress calls on it, and on a
// key that is not in the list, change nothing.
TEST_F(AchievementTest, UnknownKeysAndAchievementsWithoutProgressionIgnoreProgress) {
    AchievementManager& m = MakeManager({Plain("Plain")});
    m.AddAchievementProgress("Nobody", 3, true, true);
    m.AddAchievementProgress("Plain", 3, true, true);
    m.SetAchievementProgress("Plain", 3, true, true);
    EXPECT_FALSE(m.States[0].Achieved);
    m.Unlock("Plain", false, false);
    EXPECT_TRUE(m.States[0].Achieved);
    EXPECT_FLOAT_EQ(m.GetAchievedPercentage(), 100);
}

// No achievements means a division by zero if done plainly, and a NaN result would fail this
// comparison.
TEST_F(AchievementTest, AnEmptyListIsZeroPercent) {
    AchievementManager& m = MakeManager({});
    EXPECT_EQ(m.GetAchievedPercentage(), 0);
    EXPECT_EQ(m.GetAchievedCount(), 0);
}

// Two permissions are needed for the reward popup: RewardPopupShow in the definition and the last
// argument of Unlock. The argument before it governs the notification card, so "Both" opens the
// popup with that one off. Payment depends on neither.
TEST_F(AchievementTest, TheRewardPopupOpensOnlyWithBothFlagsAndTheWalletPays) {
    GameObject& popupObject = GameObject::Create("Popup");
    AchieveCompleteUI& popup = popupObject.AddComponent<AchieveCompleteUI>();
    popup.main = GameObject::Create("Main", &popupObject.transform());
    // The order of this list fixes the indexes used below: subUI[0] is the view for a character
    // with coins, subUI[1] the one for coins alone.
    for (AchieveRewardSubType kind : {AchieveRewardSubType::CharacterAndCoin, AchieveRewardSubType::Coin,
                                      AchieveRewardSubType::Character}) {
        GameObject& sub = GameObject::Create("Sub", &popup.main->transform());
        AchieveSubCompleteUI& s = sub.AddComponent<AchieveSubCompleteUI>();
        s.subtype = kind;
        s.reward_coin = GameObject::Create("Coins", &sub.transform()).AddComponent<Text>();
        s.character_name = GameObject::Create("Name", &sub.transform()).AddComponent<Text>();
        popup.subUI.emplace_back(s);
    }
    popup.main->SetActive(false);

    std::vector<AchievementInfromation> list = {Plain("NoFlag"), Plain("Coins"), Plain("Both"), Plain("Nothing")};
    for (auto& a : list) a.RewardCoins = 25;
    list[0].RewardPopupShow = false;
    list[1].RewardPopupShow = true;
    list[2].RewardPopupShow = true;
    list[2].CharacterReward = "Robot";
    list[3].RewardPopupShow = true;
    list[3].RewardCoins = 0;
    AchievementManager& m = MakeManager(list);
    // Taken before the unlocks, so the checks count from whatever the wallet holds: 25 for
    // "NoFlag" and 25 for "Coins" make 50, "Nothing" adds 0, and "Both" brings it to 75.
    const int start = wallet->Coins();

    m.Unlock("NoFlag", true, true);
    EXPECT_FALSE(popup.IsShow()) << "the definition does not allow the popup";
    m.Unlock("Coins", true, false);
    EXPECT_FALSE(popup.IsShow()) << "the caller does not allow it";
    EXPECT_EQ(wallet->Coins(), start + 50) << "paid either way";

    m.Unlock("Nothing", true, true);
    EXPECT_FALSE(popup.IsShow()) << "no reward, no popup";

    m.Unlock("Both", false, true);
    ASSERT_TRUE(popup.IsShow());
    EXPECT_TRUE(popup.subUI[0]->gameObject().activeSelf());
    EXPECT_FALSE(popup.subUI[1]->gameObject().activeSelf());
    EXPECT_EQ(popup.subUI[0]->character_name->text(), "ROBOT");
    EXPECT_EQ(popup.subUI[0]->reward_coin->text(), "25");
    EXPECT_EQ(wallet->Coins(), start + 75);
    // The character is unlocked under its upper-case name, so the reward "Robot" sets the key
    // "ROBOT".
    EXPECT_EQ(PlayerPrefs::GetInt("ROBOT"), 1);
    // Flushed at once, by the background writer, which the frame does not wait for.
    ASSERT_TRUE(PlayerPrefs::WaitForWrites());
    EXPECT_NE(FileText(PlayerPrefs::FilePath()).find("\"ROBOT\""), std::string::npos) << "flushed at once";
    popup.OnOk();
    EXPECT_FALSE(popup.IsShow());
}

// The final achievement is left out when the others are counted, as it could otherwise never be
// completed. It follows in the same call that finishes the last other one, and its event comes
// after that one's.
TEST_F(AchievementTest, TheFinalAchievementCompletesWhenEveryOtherOneIsDone) {
    // Listed first, which must not make it complete with the first other one.
    AchievementManager& m = MakeManager({Plain("Final"), Plain("A"), Progressing("B", 2, 0)});
    m.UseFinalAchievement = true;
    m.FinalAchievementKey = "Final";
    m.Unlock("A", false, false);
    EXPECT_FALSE(m.States[0].Achieved);
    m.AddAchievementProgress("B", 2, false, false);
    EXPECT_TRUE(m.States[0].Achieved);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"A:0::nopopup", "B:0::nopopup", "Final:0::nopopup"}));
}

// The first manager is used in a block of its own, so its reference is out of scope before the
// engine that owns it is destroyed.
TEST_F(AchievementTest, StatesSurviveARestartInTheirStoredForm) {
    {
        AchievementManager& m = MakeManager({Progressing("P", 10, 3), Plain("Q")});
        // With a step of 3, progress 6.5 is step 2, which is the LastProgressUpdate expected in
        // the stored text.
        m.AddAchievementProgress("P", 6.5f, false, false);
        m.Unlock("Q", false, false);
        m.SaveAchievementState(true);
    }
    EXPECT_EQ(PlayerPrefs::GetString("AchievementState_0"), R"({"Progress":6.5,"LastProgressUpdate":2,"Achieved":false})");
    EXPECT_EQ(PlayerPrefs::GetString("AchievementState_1"), R"({"Progress":0,"LastProgressUpdate":0,"Achieved":true})");
    engine.reset();
    // Reads the store again after the old world is gone, so the new manager gets its states from
    // saved data and not from objects left in memory.
    PlayerPrefs::Load();
    engine = std::make_unique<Engine>();
    GameObject::Create("SavedGameManager").AddComponent<SavedGameManager>();
    AchievementManager& again = MakeManager({Progressing("P", 10, 3), Plain("Q")});
    EXPECT_EQ(again.States[0], (AchievementState{6.5f, 2, false}));
    EXPECT_TRUE(again.States[1].Achieved);
}

TEST_F(AchievementTest, StatesTravelThroughTheCloudCopyAndComeBackOnRestore) {
    OpenNow();
    AchievementManager& m = MakeManager({Progressing("P", 10, 0)});
    m.AddAchievementProgress("P", 4, false, false);
    // Puts the state into the local store first. WriteSavedGame copies the store, so progress held
    // only by the manager would be absent from the cloud record.
    m.SaveAchievementState(false);
    manager->WriteSavedGame();
    Settle();
    std::optional<SavedGameData> record = SavedGameData::FromJson(ReadText(cloudFile()));
    ASSERT_TRUE(record && record->Has(PlayerPrefsType::STRING, "AchievementState_0"));
    // Another device loaded that copy, got further, and wrote its own later.
    record->SetString("AchievementState_0", AchievementState{7, 0, false}.ToJson());
    // The version must be ahead of the local one for ReadSavedGame to take the cloud record over
    // what this device has.
    record->version = manager->gameSave.version + 60;
    WriteText(cloudFile(), record->ToJson());
    manager->ReadSavedGame();
    Settle();
    EXPECT_FLOAT_EQ(m.States[0].Progress, 4) << "the store does not reload the manager itself";
    // Reading the cloud changes only the store. Restore is the step that brings those values into
    // States, moving the progress from 4 to 7.
    m.Restore();
    EXPECT_FLOAT_EQ(m.States[0].Progress, 7);
}

// The three texts are one cut short, one with a string where a number belongs, and one that is
// valid but incomplete. The first two fall back to a default state and share a single warning that
// lists both keys; the third is accepted with its other members at zero.
TEST_F(AchievementTest, AStoredStateThatDoesNotParseStartsFreshWithOneWarning) {
    PlayerPrefs::SetString("AchievementState_0", "{\"Progress\":");
    PlayerPrefs::SetString("AchievementState_1", R"({"Progress":"many"})");
    PlayerPrefs::SetString("AchievementState_2", R"({"Progress":3})");
    // Must exist before the manager wakes, since the warning is logged while the states are read.
    LogCapture log;
    AchievementManager& m = MakeManager({Progressing("A", 10, 0), Progressing("B", 10, 0), Progressing("C", 10, 0)});
    EXPECT_EQ(m.States[0], AchievementState{});
    EXPECT_EQ(m.States[1], AchievementState{});
    EXPECT_EQ(m.States[2], (AchievementState{3, 0, false})) << "missing members stay zero";
    ASSERT_EQ(log.others.size(), 1u);
    EXPECT_NE(log.others[0].find("AchievementState_0, AchievementState_1"), std::string::npos);
    m.AddAchievementProgress("A", 2, false, false);
    EXPECT_FLOAT_EQ(m.States[0].Progress, 2);
}

// Progress is held between 0 and the goal, and the step between 0 and the highest one the goal
// allows, here 10 / 3 rounded down to 3. So -50 becomes 0, 1e30 becomes 10, and 2147483647 becomes
// 3.
TEST_F(AchievementTest, StoredStatesOutOfTheirRangeAreBroughtIntoItWithOneWarning) {
    // Goal 10, a step every 3: steps 1 to 3.
    PlayerPrefs::SetString("AchievementState_0", R"({"Progress":-50,"LastProgressUpdate":-2,"Achieved":false})");
    PlayerPrefs::SetString("AchievementState_1", R"({"Progress":1e30,"LastProgressUpdate":2147483647,"Achieved":false})");
    PlayerPrefs::SetString("AchievementState_2", R"({"Progress":4,"LastProgressUpdate":1,"Achieved":false})");
    LogCapture log;
    AchievementManager& m =
        MakeManager({Progressing("A", 10, 3), Progressing("B", 10, 3), Progressing("C", 10, 3)});
    EXPECT_EQ(m.States[0], (AchievementState{0, 0, false}));
    // Progress at the goal does not by itself mark the state as achieved. Completion is decided on
    // the next progress call, which is why adding 0.5 below finishes B.
    EXPECT_EQ(m.States[1], (AchievementState{10, 3, false}));
    EXPECT_EQ(m.States[2], (AchievementState{4, 1, false})) << "a state in range is kept";
    ASSERT_EQ(log.others.size(), 1u);
    EXPECT_NE(log.others[0].find("AchievementState_0, AchievementState_1"), std::string::npos) << log.others[0];
    // The mended states count on: A's first step is announced again, B completes at once.
    m.AddAchievementProgress("A", 3, false, false);
    EXPECT_EQ(m.States[0].LastProgressUpdate, 1);
    m.AddAchievementProgress("B", 0.5f, false, false);
    EXPECT_TRUE(m.States[1].Achieved);
}

TEST_F(AchievementTest, ResetForgetsEveryState) {
    AchievementManager& m = MakeManager({Progressing("A", 10, 0), Plain("B")});
    m.AddAchievementProgress("A", 2, false, false);
    m.Unlock("B", false, false);
    m.ResetAchievementState();
    EXPECT_EQ(m.GetAchievedCount(), 0);
    // The reset reaches the store as well. A zero state is written under the key, so a later start
    // does not bring the old one back.
    EXPECT_EQ(PlayerPrefs::GetString("AchievementState_1"), R"({"Progress":0,"LastProgressUpdate":0,"Achieved":false})");
}

// NumberOnScreen is not set here, so the default limit of three applies: A, B and C get cards
// while D and E wait in the backlog.
TEST_F(AchievementTest, FiveCompletionsShowThreeCardsAndBringTheOthersInInOrder) {
    AchievenmentStack& stack = MakeStack();
    AchievementManager& m = MakeManager({Plain("A"), Plain("B"), Plain("C"), Plain("D"), Plain("E")});
    m.StackLocation = AchievementStackLocation::BottomRight;
    for (const char* key : {"A", "B", "C", "D", "E"}) m.Unlock(key, true, false);
    EXPECT_EQ(Shown(stack), (std::vector<std::string>{"A name", "B name", "C name"}));
    EXPECT_EQ(stack.BackLog.size(), 2u);
    EXPECT_EQ(stack.StackPanels[0]->childCount(), 0) << "only the chosen corner";
    // 3.2 seconds run as 192 frames of 1/60, long enough for the first three cards to leave and
    // the two waiting ones to take their places. The second wait clears those.
    Seconds(3.2f);
    EXPECT_EQ(Shown(stack), (std::vector<std::string>{"D name", "E name"}));
    EXPECT_TRUE(stack.BackLog.empty());
    Seconds(3.2f);
    EXPECT_TRUE(Shown(stack).empty());
}

// Just the three parts under test are attached, so the row has to cope with the others being
// unset. The hidden message is not passed to Set; it comes from the manager, which must therefore
// exist before the row is filled.
TEST_F(AchievementTest, ASpoilerCardShowsOnlyItsOverlayAndMessage) {
    AchievementInfromation secret = Progressing("Secret", 10, 3);
    secret.Spoiler = true;
    AchievementManager& m = MakeManager({secret});
    m.SpoilerAchievementMessage = "Hidden";
    GameObject& go = GameObject::Create("Row");
    UIAchievement& row = go.AddComponent<UIAchievement>();
    row.Title = GameObject::Create("Title", &go.transform()).AddComponent<Text>();
    row.SpoilerText = GameObject::Create("SpoilerText", &go.transform()).AddComponent<Text>();
    row.SpoilerOverlay = GameObject::Create("Spoiler", &go.transform());
    row.SpoilerOverlay->SetActive(false);
    row.Set(m.AchievementList[0], m.States[0]);
    EXPECT_TRUE(row.SpoilerOverlay->activeSelf());
    EXPECT_EQ(row.SpoilerText->text(), "Hidden");
    EXPECT_EQ(row.Title->text(), "");
    m.Unlock("Secret", false, false);
    // Filled again after the unlock, because what the row shows depends on the state given to Set:
    // an achieved spoiler is shown like an ordinary achievement.
    row.Set(m.AchievementList[0], m.States[0]);
    EXPECT_FALSE(row.SpoilerOverlay->activeSelf());
    EXPECT_EQ(row.Title->text(), "Secret name");
}

// Without the exact flag, the shown value is the last notified step times the step size: step 2 of
// size 3 gives 6, although the progress is 7. Once achieved, the goal itself is shown, where step
// 3 would give only 9.
TEST(AchievementProgressText, ShowsTheLastNotifiedStepOrTheExactProgress) {
    AchievementInfromation a = Progressing("P", 10, 3);
    a.ProgressSuffix = " m";
    AchievementState state{7, 2, false};
    EXPECT_EQ(UIAchievement::ProgressText(a, state, false), "6 m / 10 m");
    EXPECT_FLOAT_EQ(UIAchievement::ProgressShare(a, state, false), 0.6f);
    EXPECT_EQ(UIAchievement::ProgressText(a, state, true), "7 m / 10 m");
    EXPECT_EQ(UIAchievement::ProgressText(a, {10, 3, true}, false), "10 m / 10 m (Achieved)");
    a.ProgressGoal = 2.5f;
    EXPECT_EQ(UIAchievement::ProgressText(a, {0.25f, 0, false}, true), "0.25 m / 2.5 m");
}

// The window keeps its rows in dic_achievement by key, and each filter call builds that map anew.
// Count and percentage cover the whole list and not just the rows the filter lets through.
TEST_F(AchievementTest, TheListFiltersAndKeepsItsCountAndPercentageCurrent) {
    GameObject& windowHolder = GameObject::Create("AchievementList");
    AchievenmentListIngame& list = windowHolder.AddComponent<AchievenmentListIngame>();
    list.Menu = GameObject::Create("Menu", &windowHolder.transform());
    list.scrollContent = GameObject::Create("Content", &list.Menu->transform()).transform();
    list.CountText = GameObject::Create("Count", &list.Menu->transform()).AddComponent<Text>();
    list.CompleteText = GameObject::Create("Complete", &list.Menu->transform()).AddComponent<Text>();
    GameObject& rowTemplate = World::Current().CreateTemplate("Row");
    UIAchievement& view = rowTemplate.AddComponent<UIAchievement>();
    view.Percent = GameObject::Create("Percent", &rowTemplate.transform()).AddComponent<Text>();
    list.rowTemplate = rowTemplate;
    list.Menu->SetActive(false);

    std::vector<AchievementInfromation> defs;
    for (int i = 0; i < 8; ++i) defs.push_back(Progressing("K" + std::to_string(i), 10, 5));
    AchievementManager& m = MakeManager(defs);
    m.Unlock("K3", false, false);

    list.OpenWindow();
    EXPECT_TRUE(list.Menu->activeSelf());
    EXPECT_EQ(list.dic_achievement.size(), 8u);
    EXPECT_EQ(list.CountText->text(), "1 / 8");
    EXPECT_EQ(list.CompleteText->text(), "Complete (12.50%)");
    list.AddAchievements("Achieved");
    EXPECT_EQ(list.dic_achievement.size(), 1u);
    EXPECT_TRUE(list.dic_achievement.contains("K3"));
    list.AddAchievements("Unachieved");
    EXPECT_EQ(list.dic_achievement.size(), 7u);
    // Removed rows leave the hierarchy with a frame, so the children are counted after one. The
    // map above is already right before it.
    engine->Frame(1.0f / 60.0f);
    EXPECT_EQ(list.scrollContent->childCount(), 7) << "the rows of the earlier filters are gone";

    // With a step of 5, progress 4 has reached no step and would read as 0; exact progress makes
    // the change visible in the row.
    m.ShowExactProgress = true;
    m.AddAchievementProgress("K0", 4, false, false);
    EXPECT_EQ(list.dic_achievement.at("K0").achievementUI->Percent->text(), "4 / 10");
    // 4 and 6 reach the goal of 10, so two of the eight are done: 25 percent.
    m.AddAchievementProgress("K0", 6, false, false);
    EXPECT_EQ(list.CountText->text(), "2 / 8") << "the row refresh updates the count";
    EXPECT_EQ(list.CompleteText->text(), "Complete (25.00%)");
    list.ToggleWindow();
    EXPECT_FALSE(list.MenuOpen);
    EXPECT_FALSE(list.Menu->activeSelf());
}

// Rewards earned while playing are queued, not dropped. The end of the run opens the first, and
// each OK brings up the next until the queue is empty. Only a coin view is attached, since neither
// reward includes a character.
TEST_F(AchievementTest, ARewardEarnedInARunWaitsForItsEndAndRewardsQueueBehindOk) {
    GameObject& popupObject = GameObject::Create("Popup");
    AchieveCompleteUI& popup = popupObject.AddComponent<AchieveCompleteUI>();
    popup.main = GameObject::Create("Main", &popupObject.transform());
    AchieveSubCompleteUI& coins = GameObject::Create("Coin", &popup.main->transform()).AddComponent<AchieveSubCompleteUI>();
    coins.subtype = AchieveRewardSubType::Coin;
    coins.achieve_name = GameObject::Create("Name", &coins.transform()).AddComponent<Text>();
    popup.subUI.emplace_back(coins);
    popup.main->SetActive(false);
    std::vector<AchievementInfromation> list = {Plain("First"), Plain("Second")};
    for (auto& a : list) a.RewardCoins = 5, a.RewardPopupShow = true;
    AchievementManager& m = MakeManager(list);

    // The arguments are the new state, then the previous one. The event is raised directly, so no
    // GameManager object is needed.
    GameManager::GameStateChanged.Invoke(GameState::Playing, GameState::Prepare);
    m.Unlock("First", true, true);
    m.Unlock("Second", true, true);
    EXPECT_FALSE(popup.IsShow()) << "no popup over the field";
    EXPECT_EQ(popup.waiting(), 2u);
    GameManager::GameStateChanged.Invoke(GameState::GameOver, GameState::Playing);
    ASSERT_TRUE(popup.IsShow());
    // The popup names the achievement by its key; the display name would be "First name".
    EXPECT_EQ(coins.achieve_name->text(), "UnLock <color=yellow>First</color>");
    popup.OnOk();
    ASSERT_TRUE(popup.IsShow());
    EXPECT_EQ(coins.achieve_name->text(), "UnLock <color=yellow>Second</color>");
    popup.OnOk();
    EXPECT_FALSE(popup.IsShow());
}
