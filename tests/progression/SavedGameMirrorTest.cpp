/*
 * Checks that the manager's gameSave list, the mirror, and the local PlayerPrefs store stay in
 * step. The tests save, load or delete through the manager, or change one side directly, and then
 * look at both sides. The Reachability switch matters to reads and to HasPlayerPrefs: online they
 * use the mirror, offline they go by the local store alone. Other tests cover times stored as
 * text, the version stamp, the single manager instance and the KitStorage route into the same
 * store.
 */
#include <gtest/gtest.h>

#include "SavedGameTestSupport.h"
#include "platform/core/World.h"

using namespace zorvik;
using zorvik::test::SavedGameFixture;

namespace {

using MirrorTest = SavedGameFixture;

// Gives each entry as its key and its type's number, in list order: an Int "A" followed by a
// String "B" becomes "A/0", "B/1". Comparing two such lists therefore checks order, type and
// duplicates at once.
std::vector<std::string> Keys(const SavedGameData& d) {
    std::vector<std::string> out;
    for (const auto& e : d.saved_gamedatas) out.push_back(e.key + "/" + std::to_string(static_cast<int>(e.type)));
    return out;
}

TEST_F(MirrorTest, ReadingAnAbsentKeyOnlineCreatesItNeitherInTheStoreNorInTheMirror) {
    EXPECT_EQ(manager->LoadPlayerPrefsInt("ITEM_SHIELD_CNT", 3), 3);
    EXPECT_EQ(manager->LoadPlayerPrefsFloat("F", 1.5f), 1.5f);
    EXPECT_EQ(manager->LoadPlayerPrefsString("QTX_NEXT_GAME_REWARD_TIME", ""), "");
    // All three defaults came back, yet none was recorded. If a read stored its default, a later
    // HasPlayerPrefs would take a key that nobody wrote for a saved one.
    EXPECT_TRUE(manager->gameSave.saved_gamedatas.empty());
    for (const char* key : {"ITEM_SHIELD_CNT", "F", "QTX_NEXT_GAME_REWARD_TIME"}) {
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
        EXPECT_FALSE(manager->HasPlayerPrefs(key)) << key << ": a read never creates a key";
    }
    // A stored key still joins the mirror when read.
    PlayerPrefs::SetString("COUPON", "used");
    // The value was put straight into PlayerPrefs, so the load is what adds the mirror entry.
    EXPECT_EQ(manager->LoadPlayerPrefsString("COUPON", ""), "used");
    EXPECT_NE(manager->gameSave.Get(PlayerPrefsType::STRING, "COUPON"), nullptr);
    EXPECT_TRUE(manager->HasPlayerPrefs("COUPON"));
}

TEST_F(MirrorTest, ReadingOfflineLeavesTheMirrorAlone) {
    Reachability::SetOffline(true);
    EXPECT_EQ(manager->LoadPlayerPrefsInt("ITEM_SHIELD_CNT", 3), 3);
    EXPECT_EQ(manager->LoadPlayerPrefsString("S", "d"), "d");
    EXPECT_EQ(manager->LoadPlayerPrefsFloat("F", 1.5f), 1.5f);
    EXPECT_TRUE(manager->gameSave.saved_gamedatas.empty());
    // Writes are mirrored offline too.
    manager->SavePlayerPrefsInt("W", 1, false);
    // Only the write shows up; the three reads before it left no entries behind.
    EXPECT_EQ(Keys(manager->gameSave), std::vector<std::string>{"W/0"});
}

TEST_F(MirrorTest, ReadingOnlineRefreshesAStaleMirrorEntry) {
    manager->SavePlayerPrefsInt("N", 1, false);
    PlayerPrefs::SetInt("N", 9);  // changed behind the store's back
    // The local store wins over the mirror: the load returns 9, not the mirrored 1, and the same
    // call corrects the mirror entry.
    EXPECT_EQ(manager->LoadPlayerPrefsInt("N", 0), 9);
    EXPECT_EQ(manager->gameSave.Get(PlayerPrefsType::INT, "N")->value01, 9);
}

TEST_F(MirrorTest, WritingTwiceKeepsOneEntryAtTheFirstPosition) {
    manager->SavePlayerPrefsInt("A", 1, false);
    manager->SavePlayerPrefsString("B", "x", false);
    manager->SavePlayerPrefsInt("A", 2, false);
    // The second write to A replaces the value in place. Had it removed and appended the entry,
    // the order would be B, A; had it only appended, A would be listed twice.
    EXPECT_EQ(Keys(manager->gameSave), (std::vector<std::string>{"A/0", "B/1"}));
    EXPECT_EQ(manager->gameSave.saved_gamedatas[0].value01, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("A"), 2);
}

TEST_F(MirrorTest, SameKeyUnderTwoTypesIsTwoEntries) {
    manager->SavePlayerPrefsInt("K", 1, false);
    manager->SavePlayerPrefsString("K", "one", false);
    EXPECT_EQ(Keys(manager->gameSave), (std::vector<std::string>{"K/0", "K/1"}));
    // The mirror tells entries apart by key and type, while the local store has one slot for each
    // key. Deleting the String removes that slot altogether, and the Int entry stays in the mirror
    // without a local value behind it.
    manager->DeleteString("K");
    EXPECT_EQ(Keys(manager->gameSave), std::vector<std::string>{"K/0"});
    EXPECT_FALSE(PlayerPrefs::HasKey("K"));
}

TEST_F(MirrorTest, ImmediateSaveFlushesOnlyWhenAsked) {
    const auto file = dir.path() / "prefs" / PlayerPrefs::kFileName;
    manager->SavePlayerPrefsInt("A", 1, false);
    // Without the immediate flag the value is held in memory, so no preferences file exists yet.
    // The check has to come before the second save, which creates the file.
    EXPECT_FALSE(std::filesystem::exists(file));
    manager->SavePlayerPrefsInt("B", 1, true);
    EXPECT_TRUE(std::filesystem::exists(file));
}

struct HasCase {
    const char* name;
    bool offline;
    bool mirrorString;  // the mirror holds a STRING entry for the key
    bool localKey;      // the stored preferences hold the key (of any type)
    bool expected;
};

class HasPlayerPrefsTest : public SavedGameFixture, public ::testing::WithParamInterface<HasCase> {};

// Online, a String entry in the mirror is enough for a yes, and otherwise the local store decides.
// Offline, the mirror is ignored. The key is added to the mirror in every case, as a String or as
// an Int, so the Int rows show that an entry of that type does not count.
TEST_P(HasPlayerPrefsTest, AnswersFromTheMirrorsTextsOnlineElseTheLocalStore) {
    const HasCase& c = GetParam();
    if (c.mirrorString) manager->gameSave.Add(SavedPlayerPrefsData::String("KEY", "v"));
    else manager->gameSave.Add(SavedPlayerPrefsData::Int("KEY", 1));  // integer entries are never consulted
    if (c.localKey) PlayerPrefs::SetInt("KEY", 1);
    Reachability::SetOffline(c.offline);
    EXPECT_EQ(manager->HasPlayerPrefs("KEY"), c.expected);
}

// OnlineMirrorTextOnly and OfflineMirrorTextOnly differ only in the connection and expect opposite
// answers. OnlineIntegerOnlyInLocalStore shows the fall back to the local store when the mirror
// has no text for the key.
INSTANTIATE_TEST_SUITE_P(Cases, HasPlayerPrefsTest,
                         ::testing::Values(HasCase{"OnlineMirrorTextOnly", false, true, false, true},
                                           HasCase{"OfflineMirrorTextOnly", true, true, false, false},
                                           HasCase{"OnlineIntegerOnlyInLocalStore", false, false, true, true},
                                           HasCase{"OnlineIntegerOnlyInMirror", false, false, false, false},
                                           HasCase{"OfflineLocalKey", true, false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MirrorTest, RestoreFollowsTheLocalStoreAndSyncWritesItBack) {
    SavedGameData d;
    d.Add(SavedPlayerPrefsData::Int("I", 5));
    d.Add(SavedPlayerPrefsData::String("S", "s"));
    d.Add(SavedPlayerPrefsData::Float("F", 2.5f));
    PlayerPrefs::SetInt("I", 6);
    d.RestoreByPlayerPrefs();  // S and F are absent: they read as empty and 0
    // The stored 6 replaces the entry's 5, so restoring copies from the local store into the
    // record.
    EXPECT_EQ(d.Get(PlayerPrefsType::INT, "I")->value01, 6);
    EXPECT_EQ(d.Get(PlayerPrefsType::STRING, "S")->value02, "");
    EXPECT_EQ(d.Get(PlayerPrefsType::FLOAT, "F")->value03, 0.0f);
    d.Get(PlayerPrefsType::STRING, "S")->value02 = "back";
    // Sync copies the other way, from the record into the local store, which had no value for S
    // until now.
    d.Sync();
    EXPECT_EQ(PlayerPrefs::GetString("S"), "back");
}

TEST_F(MirrorTest, TimesUseTheBinaryFormAsText) {
    const DateTime utc = DateTime::FromCivil(2026, 12, 23, 12, 0, 0, DateTimeKind::Utc);
    manager->SetTime("QTX_NEXT_GAME_REWARD_TIME", utc);
    // The binary form is the tick count with the kind in the top bits. Here that is
    // 639336240000000000 ticks plus 2^62 for Utc, which gives 5251022258427387904.
    EXPECT_EQ(PlayerPrefs::GetString("QTX_NEXT_GAME_REWARD_TIME"), "5251022258427387904");
    EXPECT_EQ(manager->GetTime("QTX_NEXT_GAME_REWARD_TIME", DateTime()).ticks(), utc.ticks());

    manager->SetTime("LOCAL", utc.ToLocalTime());
    // A local time is stored by its UTC ticks with the top bit set: 639336240000000000 - 2^63 =
    // -8584035796854775808. The text is thus the same in whatever time zone the test runs.
    EXPECT_EQ(PlayerPrefs::GetString("LOCAL"), "-8584035796854775808");
    DateTime back = manager->GetTime("LOCAL", DateTime());
    EXPECT_EQ(back.kind(), DateTimeKind::Local);
    EXPECT_EQ(back.ToUniversalTime().ticks(), utc.ticks());

    const DateTime fallback(42, DateTimeKind::Utc);
    // An absent key and a text that is not wholly a number, such as "12x", both yield the caller's
    // default.
    EXPECT_EQ(manager->GetTime("ABSENT", fallback).ticks(), 42);
    manager->SavePlayerPrefsString("BAD", "12x", false);
    EXPECT_EQ(manager->GetTime("BAD", fallback).ticks(), 42);
}

// The limit is the Unix time of 2020-01-01 less the 28800 seconds, or 8 hours, by which this count
// starts later. A version left at zero would fail.
TEST_F(MirrorTest, VersionIsStampedAtCreation) {
    // Seconds since 1970-01-01 08:00 UTC: well past 2020 for any machine running this.
    EXPECT_GT(manager->gameSave.version, 1577836800.0 - 28800.0);
}

TEST_F(MirrorTest, ASecondManagerDestroysItsOwnObjectAndTheFirstSurvivesLoads) {
    World& world = engine->world();
    world.RegisterScene("Other", [] {});
    GameObject& second = GameObject::Create("Second");
    SavedGameManager& dup = second.AddComponent<SavedGameManager>();
    // The object is destroyed during the test, so its fate is asked through a Ref, which turns
    // false, and not through the plain reference, which would dangle.
    Ref<GameObject> secondRef(second);
    EXPECT_EQ(SavedGameManager::Instance(), manager);
    (void)dup;
    // The duplicate is gone only after a frame has run, so the check on secondRef must follow it.
    engine->Frame(1.0f / 60.0f);
    EXPECT_FALSE(secondRef);
    world.LoadScene("Other");
    // The scene change also needs a frame before its effect on the manager can be judged.
    engine->Frame(1.0f / 60.0f);
    EXPECT_EQ(SavedGameManager::Instance(), manager);
}

TEST_F(MirrorTest, KitValuesGoThroughTheStore) {
    KitStorage::SaveInt("VELTA_COINS", 12, false);
    // The mirror entry is the telling part: a plain preference write would satisfy the next check
    // but leave no entry here.
    ASSERT_NE(manager->gameSave.Get(PlayerPrefsType::INT, "VELTA_COINS"), nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt("VELTA_COINS"), 12);
}

}  // namespace
