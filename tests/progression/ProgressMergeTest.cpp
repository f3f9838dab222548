// A cloud record read into the device never takes back what the player completed:
// each value merges by its rule, and a record the device itself wrote is older than
// everything the device saved after it.

#include <gtest/gtest.h>

#include <optional>

#include "SavedGameTestSupport.h"
#include "platform/core/World.h"
#include "platform/kit/CoinManager.h"
#include "platform/kit/ScoreManager.h"
#include "progression/AchievementRecords.h"
#include "progression/Character.h"
#include "progression/CharacterManager.h"
#include "progression/CouponManager.h"
#include "progression/ProgressMerge.h"

using namespace zorvik;
using zorvik::test::ReadText;
using zorvik::test::SavedGameFixture;
using zorvik::test::WriteText;

namespace {

using Entry = SavedPlayerPrefsData;
// These two keys follow opposite rules: the best score keeps the higher value whatever its age,
// while coins go by age alone. Tests that save both therefore check both rules at once.
const char* kBest = ScoreManager::kHighScoreKey;
const char* kCoins = CoinManager::kCoinsKey;

// One row of the merge table. An empty device means the device has no value under that key, which
// differs from holding 0 or an empty string; expected is the whole entry that should be kept.
struct MergeCase {
    const char* name;
    MergeRule rule;
    Entry record;
    std::optional<Entry> device;
    bool recordIsNewer;
    Entry expected;
};

class MergeEntryTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeEntryTest, KeepsWhatTheRuleSays) {
    const MergeCase& c = GetParam();
    // The float field is not compared, because the rows hold only integers and strings.
    const Entry kept = MergeEntry(c.rule, c.record, c.device, c.recordIsNewer);
    EXPECT_EQ(kept.key, c.expected.key);
    EXPECT_EQ(kept.type, c.expected.type);
    EXPECT_EQ(kept.value01, c.expected.value01);
    EXPECT_EQ(kept.value02, c.expected.value02);
}

std::string State(float progress, int step, bool achieved) {
    return AchievementState{progress, step, achieved}.ToJson();
}

// The two states disagree on purpose: one is achieved at progress 3, the other is further along at
// 7 but not achieved. The merge has to take progress 7 and step 2 from one and the achieved flag
// from the other, a result equal to neither input.
const Entry kStateA = Entry::String("AchievementState_3", State(3, 1, true));
const Entry kStateB = Entry::String("AchievementState_3", State(7, 2, false));

// Highest ignores age: 93 against 96 keeps 96 even from a newer record. Newer ignores size: 50
// replaces 300 when the record is newer, and a value missing on the device is taken from an older
// record too. Unlocked lets a 1 on either side win; when neither side holds 1, as with 5 against
// 0, age decides. Redeemed keeps "assign" over a newer empty value.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergeEntryTest,
    ::testing::Values(
        MergeCase{"BestFromANewerRecordNeverLowersTheDevices", MergeRule::Highest, Entry::Int(kBest, 93),
                  Entry::Int(kBest, 96), true, Entry::Int(kBest, 96)},
        MergeCase{"BestFromAnOlderRecordStillRaisesTheDevices", MergeRule::Highest, Entry::Int(kBest, 120),
                  Entry::Int(kBest, 96), false, Entry::Int(kBest, 120)},
        MergeCase{"CoinsOfANewerRecordWinEvenWhenLower", MergeRule::Newer, Entry::Int(kCoins, 50),
                  Entry::Int(kCoins, 300), true, Entry::Int(kCoins, 50)},
        MergeCase{"CoinsOfAnOlderRecordLeaveTheDevicesEvenWhenHigher", MergeRule::Newer, Entry::Int(kCoins, 300),
                  Entry::Int(kCoins, 50), false, Entry::Int(kCoins, 50)},
        MergeCase{"AValueTheDeviceLacksIsTakenFromAnyRecord", MergeRule::Newer, Entry::Int(kCoins, 300),
                  std::nullopt, false, Entry::Int(kCoins, 300)},
        MergeCase{"AnUnlockOnTheDeviceSurvivesANewerRecord", MergeRule::Unlocked, Entry::Int("JAY", 0),
                  Entry::Int("JAY", 1), true, Entry::Int("JAY", 1)},
        MergeCase{"AnUnlockInAnOlderRecordOpensOnTheDevice", MergeRule::Unlocked, Entry::Int("Volcano", 1),
                  Entry::Int("Volcano", 0), false, Entry::Int("Volcano", 1)},
        MergeCase{"AnUnlockFlagThatIsNotOneGoesByAge", MergeRule::Unlocked, Entry::Int("JAY", 5),
                  Entry::Int("JAY", 0), true, Entry::Int("JAY", 5)},
        MergeCase{"ARedeemedCouponStaysRedeemed", MergeRule::Redeemed, Entry::String("free", ""),
                  Entry::String("free", "assign"), true, Entry::String("free", "assign")},
        MergeCase{"AchievementsTakeTheHigherProgressAndStayAchieved", MergeRule::Achievement, kStateA, kStateB, true,
                  Entry::String("AchievementState_3", State(7, 2, true))},
        MergeCase{"AnUnreadableAchievementStateNeverWins", MergeRule::Achievement,
                  Entry::String("AchievementState_3", "junk"), kStateB, true, kStateB}),
    [](const auto& info) { return std::string(info.param.name); });

using MergeRuleTest = SavedGameFixture;

TEST_F(MergeRuleTest, EachStoredKeyHasTheRuleOfWhatItHolds) {
    // The rules for "JAY" and "free" depend on live objects: the first is found through the
    // catalogue and the second through the coupon list, so both must exist before MergeRuleFor is
    // asked.
    GameObject& jay = World::Current().CreateTemplate("Character_Jay");
    jay.AddComponent<Character>().characterName = "Jay";  // a template keeps the name as typed
    GameObject& catalogue = GameObject::Create("CharacterManager");
    catalogue.SetActive(false);
    catalogue.AddComponent<CharacterManager>().chars = {{CategoryType::Cube, {Ref<GameObject>(jay)}}};
    catalogue.SetActive(true);
    GameObject::Create("Coupons").AddComponent<CouponManager>().coupons = {{"free", 10}};

    // Unlocks are stored under the upper-cased name, so "JAY" is an unlock flag while "Jay" is
    // just an ordinary key that goes by age.
    const std::pair<const char*, MergeRule> cases[] = {
        {"HIGHSCORE", MergeRule::Highest},         {"AchievementState_12", MergeRule::Achievement},
        {"Volcano", MergeRule::Unlocked},          {"Developer", MergeRule::Unlocked},
        {"JAY", MergeRule::Unlocked},              {"free", MergeRule::Redeemed},
        {"VELTA_COINS", MergeRule::Newer},         {"ITEM_SHIELD_CNT", MergeRule::Newer},
        {"MutePreference", MergeRule::Newer},      {"Jay", MergeRule::Newer},
    };
    for (const auto& [key, rule] : cases) EXPECT_EQ(MergeRuleFor(key), rule) << key;
}

// The store's values as one launch leaves them on disk, and the next launch's view of them.
class OwnRecordTest : public SavedGameFixture {
protected:
    // Puts both values into the store and flushes them without a cloud write. Save(true) is the
    // call that also sends the record, so the tests can place the two at different moments.
    void SaveRun(int best, int coins) {
        manager->SavePlayerPrefsInt(kBest, best, false);
        manager->SavePlayerPrefsInt(kCoins, coins, false);
        manager->Save(false);
    }
    // The game is killed: the next launch finds only what was flushed.
    void KillAndRestart() { PlayerPrefs::Load(); }
    // Clearing the calls first ties the last entry to this read. The ASSERT leaves only this
    // helper, so the calling test still goes on to its own checks.
    void Read() {
        probe->calls.clear();
        manager->ReadSavedGame();
        Settle();
        ASSERT_EQ(probe->calls.back(), "load-end:Success:true");
    }
};

TEST_F(OwnRecordTest, ARunSavedAfterTheDevicesLastCloudWriteSurvivesTheLoad) {
    OpenNow();
    SaveRun(93, 300);
    manager->Save(true);
    Settle();
    // The next run is saved; the kill comes before its cloud write.
    SaveRun(96, 250);
    KillAndRestart();
    Read();
    EXPECT_EQ(PlayerPrefs::GetInt(kBest), 96);
    EXPECT_EQ(PlayerPrefs::GetInt(kCoins), 250) << "coins spent after the record was written came back";
}

TEST_F(OwnRecordTest, ASaveBetweenTheCloudCaptureAndItsCommitIsNewerThanTheRecord) {
    OpenNow();
    SaveRun(93, 300);
    manager->Save(true);  // the record is taken now and lands on a later frame
    // This save comes after the record was captured but before it is committed. Age has to follow
    // the capture: going by the commit, the record would look newer and bring back 300 coins.
    SaveRun(96, 250);
    Settle();
    KillAndRestart();
    Read();
    EXPECT_EQ(PlayerPrefs::GetInt(kBest), 96);
    EXPECT_EQ(PlayerPrefs::GetInt(kCoins), 250);
}

TEST_F(OwnRecordTest, ARecordNewerThanAnyTheDeviceHeldBringsItsCoinsButNeverALowerBest) {
    SaveRun(96, 250);
    SavedGameData other;  // written by another device after this one's last sync
    // A version 60 above this launch's makes the record newer than anything the device has held.
    // Its 900 coins then replace 250, but its best of 40 still loses to 96.
    other.version = manager->gameSave.version + 60;
    other.SetInt(kBest, 40);
    other.SetInt(kCoins, 900);
    WriteText(cloudFile(), other.ToJson());
    OpenNow();
    Read();
    EXPECT_EQ(PlayerPrefs::GetInt(kBest), 96);
    EXPECT_EQ(PlayerPrefs::GetInt(kCoins), 900);
    // Once loaded, that record is the device's own past too: reading it again changes nothing.
    SaveRun(97, 880);
    // The second read meets the same version again, which no longer counts as newer, so the 880
    // coins saved since are kept instead of going back to 900.
    KillAndRestart();
    Read();
    EXPECT_EQ(PlayerPrefs::GetInt(kCoins), 880);
    EXPECT_EQ(SavedGameManager::SyncedVersion(), other.version);
}

TEST_F(OwnRecordTest, TheSyncedVersionNeverTravelsInTheRecord) {
    OpenNow();
    SaveRun(10, 100);
    manager->Save(true);
    Settle();
    // The first commit stores a synced version on the device. Only a second save can show whether
    // that key leaks into a record, because the store did not hold it before.
    manager->Save(true);
    Settle();
    ASSERT_EQ(SavedGameManager::SyncedVersion(), manager->gameSave.version);
    auto record = SavedGameData::FromJson(ReadText(cloudFile()));
    ASSERT_TRUE(record);
    EXPECT_FALSE(record->Has(PlayerPrefsType::STRING, SavedGameManager::kSyncedVersionKey));
    // Nor does a record that carries one move this device's.
    record->SetString(SavedGameManager::kSyncedVersionKey, "1e300");
    // One version higher makes the read treat the record as newer. The synced version must then
    // follow the record's version field, not the key planted in its data.
    record->version += 1;
    WriteText(cloudFile(), record->ToJson());
    Read();
    EXPECT_EQ(SavedGameManager::SyncedVersion(), record->version);
}

}  // namespace
