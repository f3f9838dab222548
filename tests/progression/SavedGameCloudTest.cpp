/*
 * Runs the saved-game manager against a cloud folder on disk and checks the hooks it fires, the
 * flags it leaves and the files that result. A probe notes the hooks as texts such as
 * "save-end:message:true", in order. Opening, writing and reading only start inside the call and
 * finish on later frames, so Settle comes before a look at the outcome. Reads and writes need a
 * handle, which OpenNow provides, leaving the probe's list empty for the test itself. Conflicts
 * between two records are settled by their versions.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "SavedGameTestSupport.h"
#include "platform/kit/CoinManager.h"

using namespace zorvik;
using zorvik::test::ReadText;
using zorvik::test::SavedGameFixture;
using zorvik::test::WriteText;
namespace fs = std::filesystem;

namespace {

using CloudTest = SavedGameFixture;
using Calls = std::vector<std::string>;

TEST_F(CloudTest, OpenReportsStartThenEndOnALaterFrame) {
    // The handle arrives with the end hook, so the game does not count as open until the frames
    // have run.
    manager->OpenSavedGame();
    EXPECT_EQ(probe->calls, Calls{"open-start"}) << "the open must not complete inside the call";
    EXPECT_FALSE(manager->IsOpenSavedGame());
    Settle();
    EXPECT_EQ(probe->calls, (Calls{"open-start", "open-end:"}));
    ASSERT_TRUE(manager->IsOpenSavedGame());
    EXPECT_EQ(manager->selectedSavedGame->name(), "Zorvik");
    // Holding a handle, another open is refused.
    manager->OpenSavedGame();
    EXPECT_EQ(probe->calls.back(), "open-error:");
}

TEST_F(CloudTest, RefusalsWhenOfflineOrUnopenedFireTheErrorHooksWithEmptyText) {
    // An empty key is the first of four refusals. The others are a write and a read with nothing
    // opened, and an open while offline; the list at the end shows them in that order.
    manager->savedGameKey.clear();
    manager->OpenSavedGame();
    manager->savedGameKey = "Zorvik";
    // Both flags are raised by hand so that finding them false afterwards proves the refusal
    // cleared them. Code that waits on them would otherwise hang on a write that never started.
    manager->GameSavedProcess = true;
    manager->SavedGameSuccessSavedForWaitProcess = true;
    manager->WriteSavedGame();  // nothing opened
    EXPECT_FALSE(manager->GameSavedProcess);
    EXPECT_FALSE(manager->SavedGameSuccessSavedForWaitProcess);
    manager->GameLoaddProcess = true;
    manager->ReadSavedGame();
    EXPECT_FALSE(manager->GameLoaddProcess);
    Reachability::SetOffline(true);
    manager->OpenSavedGame();
    Settle();
    EXPECT_EQ(probe->calls, (Calls{"open-error:", "save-error:", "load-error:", "open-error:"}));
}

TEST_F(CloudTest, OfflineWriteAndReadAreRefusedEvenWithAHandle) {
    OpenNow();
    // Going offline after the open shows that a held handle is not enough: the connection is
    // checked again for the write and for the read, and nothing reaches the cloud folder.
    Reachability::SetOffline(true);
    manager->WriteSavedGame();
    manager->ReadSavedGame();
    Settle();
    EXPECT_EQ(probe->calls, (Calls{"save-error:", "load-error:"}));
    EXPECT_FALSE(fs::exists(cloudFile()));
}

TEST_F(CloudTest, TheCloudRecordIsExactlyTheMirrorsJson) {
    OpenNow();
    // A fixed version makes the whole file predictable, so it can be compared character by
    // character.
    manager->gameSave.version = 1234.5;
    manager->SavePlayerPrefsInt("VELTA_COINS", 120, false);
    // The quotes, the backslash and the line break each have to be escaped in the record and still
    // read back as the same text.
    manager->SavePlayerPrefsString("AchievementState_0", "{\"a\":\"q\\\"\"}\nline", false);
    manager->SavePlayerPrefsFloat("F", 0.5f, false);
    manager->SavePlayerPrefsString("빈", "", false);
    manager->WriteSavedGame();
    Settle();
    EXPECT_EQ(probe->calls, (Calls{"save-start", "save-end:Game was Updated Successfully:true"}));
    EXPECT_TRUE(manager->SavedGameSuccessSavedForWaitProcess);
    // Entries keep the order in which they were saved, and each one carries all three value fields
    // whatever its type. In these raw strings \n is the two-character JSON escape, not a line
    // break. Floats keep a decimal point, as in 0.0, and the non-ASCII key is written as it is.
    EXPECT_EQ(ReadText(cloudFile()),
              R"({"version":1234.5,"saved_gamedatas":[)"
              R"({"key":"VELTA_COINS","type":0,"value01":120,"value02":"","value03":0.0},)"
              R"({"key":"AchievementState_0","type":1,"value01":0,"value02":"{\"a\":\"q\\\"\"}\nline","value03":0.0},)"
              R"({"key":"F","type":2,"value01":0,"value02":"","value03":0.5},)"
              R"({"key":"빈","type":1,"value01":0,"value02":"","value03":0.0}]})");
}

TEST_F(CloudTest, TheWriteCarriesTheLocalStoresCurrentValues) {
    OpenNow();
    manager->SavePlayerPrefsInt("N", 1, false);
    // Writing straight to the store leaves the manager's mirror at 1. The record must carry 7, so
    // the write has to refresh the mirror from the store first.
    PlayerPrefs::SetInt("N", 7);
    manager->WriteSavedGame();
    Settle();
    auto record = SavedGameData::FromJson(ReadText(cloudFile()));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Get(PlayerPrefsType::INT, "N")->value01, 7);
}

TEST_F(CloudTest, AWriteWhileOneIsInFlightIsDroppedSilently) {
    OpenNow();
    manager->SavePlayerPrefsInt("N", 1, false);
    manager->WriteSavedGame();
    // The first write has already captured 1. The second call is dropped rather than queued, so 2
    // does not reach the cloud until some later write.
    manager->SavePlayerPrefsInt("N", 2, false);
    manager->WriteSavedGame();
    EXPECT_EQ(probe->calls, Calls{"save-start"});
    Settle();
    EXPECT_EQ(probe->calls, (Calls{"save-start", "save-end:Game was Updated Successfully:true"}));
    EXPECT_EQ(SavedGameData::FromJson(ReadText(cloudFile()))->Get(PlayerPrefsType::INT, "N")->value01, 1);
    EXPECT_FALSE(manager->GameSavedProcess);
}

TEST_F(CloudTest, AClosedHandleIsReopenedByNameForTheNextWrite) {
    OpenNow();
    manager->SavePlayerPrefsInt("N", 1, false);
    manager->WriteSavedGame();
    Settle();
    ASSERT_FALSE(manager->selectedSavedGame->isOpen()) << "a commit closes the handle";
    // Keeps the closed handle for comparison, so the last check can tell a fresh handle from the
    // old one opened again.
    const SavedGameHandle first = manager->selectedSavedGame;
    manager->SavePlayerPrefsInt("N", 2, false);
    manager->WriteSavedGame();
    Settle();
    EXPECT_EQ(probe->calls.back(), "save-end:Game was Updated Successfully:true");
    EXPECT_EQ(SavedGameData::FromJson(ReadText(cloudFile()))->Get(PlayerPrefsType::INT, "N")->value01, 2);
    EXPECT_NE(manager->selectedSavedGame, first) << "the handle from the re-open is held";
}

TEST_F(CloudTest, AFailedWriteSaysSoWithoutASpaceBeforeTheServicesText) {
    OpenNow();
    // Starts out true so that the false at the end shows the failure reset it.
    manager->SavedGameSuccessSavedForWaitProcess = true;
    // A folder under the temporary file's name stops the write from creating that file, which
    // forces a failure after the save has started.
    fs::create_directories(cloud() / "Zorvik.save.tmp");  // the write's temporary file cannot be made
    manager->WriteSavedGame();
    Settle();
    ASSERT_EQ(probe->calls.size(), 2u);
    const std::string prefix = "save-end:Save game data failed with error:";
    ASSERT_EQ(probe->calls[1].compare(0, prefix.size(), prefix), 0) << probe->calls[1];
    // "Cannot write" is 12 characters long and is compared from right after the colon, so a single
    // space in between would fail the check.
    EXPECT_EQ(probe->calls[1].substr(prefix.size(), 12), "Cannot write");
    EXPECT_EQ(probe->calls[1].substr(probe->calls[1].size() - 6), ":false");
    EXPECT_FALSE(manager->SavedGameSuccessSavedForWaitProcess);
    EXPECT_FALSE(manager->GameSavedProcess);
}

TEST_F(CloudTest, AFailedReadSaysSoWithASpaceBeforeTheServicesText) {
    fs::create_directories(cloudFile());  // a folder where the saved game should be
    OpenNow();
    manager->SavePlayerPrefsInt("KEEP", 1, false);
    manager->ReadSavedGame();
    Settle();
    ASSERT_EQ(probe->calls.size(), 2u);
    // rfind with position 0 matches only at the start of the text. Unlike the write message, this
    // one has a space after the colon.
    EXPECT_EQ(probe->calls[1].rfind("load-end:Saved game reading failed with error: Cannot read", 0), 0u)
        << probe->calls[1];
    EXPECT_EQ(PlayerPrefs::GetInt("KEEP"), 1);
    EXPECT_FALSE(manager->GameLoaddProcess);
}

TEST_F(CloudTest, ReadingANeverWrittenGameHasNoData) {
    OpenNow();
    // Opening a game that was never written succeeds; only the read finds nothing, and it ends
    // with false rather than through the error hook.
    manager->ReadSavedGame();
    Settle();
    EXPECT_EQ(probe->calls, (Calls{"load-start", "load-end:Has No Data!:false"}));
}

// Joins the saved-game fixture with GoogleTest's parameter interface, because the fixture itself
// takes no parameter.
class GarbageRecordTest : public SavedGameFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(GarbageRecordTest, ARecordThatIsNotOursEndsLikeNoDataAndChangesNothing) {
    WriteText(cloudFile(), GetParam());
    OpenNow();
    manager->SavePlayerPrefsInt("VELTA_COINS", 55, false);
    // Taken after the local save, so the comparison covers the 55 coins as well as the rest of the
    // mirror.
    const std::string before = manager->gameSave.ToJson();
    manager->ReadSavedGame();
    Settle();
    EXPECT_EQ(probe->calls, (Calls{"load-start", "load-end:Has No Data!:false"}));
    EXPECT_EQ(manager->gameSave.ToJson(), before);
    EXPECT_EQ(PlayerPrefs::GetInt("VELTA_COINS"), 55);
}

// The texts break at different depths: no JSON, the wrong top-level type, a missing list, a
// version given as text, an entry without its values, an unknown type 7, the integer 4294967296,
// which is one past the 32-bit range, and a text cut off before its closing brackets. Two of them
// name VELTA_COINS, so a reader that applied entries before checking the whole record could
// disturb the 55.
INSTANTIATE_TEST_SUITE_P(Cases, GarbageRecordTest,
                         ::testing::Values("", "not json", "[]", "{}", "{\"version\":1}",
                                           "{\"version\":\"1\",\"saved_gamedatas\":[]}",
                                           "{\"version\":1,\"saved_gamedatas\":[{\"key\":\"VELTA_COINS\",\"type\":0}]}",
                                           "{\"version\":1,\"saved_gamedatas\":[{\"key\":\"A\",\"type\":7,"
                                           "\"value01\":0,\"value02\":\"\",\"value03\":0}]}",
                                           "{\"version\":1,\"saved_gamedatas\":[{\"key\":\"A\",\"type\":0,"
                                           "\"value01\":4294967296,\"value02\":\"\",\"value03\":0}]}",
                                           "{\"version\":1,\"saved_gamedatas\":[{\"key\":\"VELTA_COINS\",\"type\":0,"
                                           "\"value01\":1,\"value02\":\"\",\"value03\":0}"));

TEST_F(CloudTest, ASuccessfulReadReplacesTheMirrorAndSyncsTheStore) {
    WriteText(cloudFile(),
              R"({"version":99.0,"saved_gamedatas":[)"
              R"({"key":"VELTA_COINS","type":0,"value01":500,"value02":"","value03":0.0},)"
              R"({"key":"NAME","type":1,"value01":0,"value02":"Bob","value03":0.0}]})");
    OpenNow();
    // Noted before the read, because the record's own 99 must not replace it.
    const double ownVersion = manager->gameSave.version;
    // Coins go by age and the record counts as newer here, so its 500 replaces this 1.
    manager->SavePlayerPrefsInt("VELTA_COINS", 1, false);
    manager->SavePlayerPrefsInt("LOCAL_ONLY", 3, false);
    manager->ReadSavedGame();
    Settle();
    EXPECT_EQ(probe->calls, (Calls{"load-start", "load-end:Success:true"}));
    EXPECT_EQ(PlayerPrefs::GetInt("VELTA_COINS"), 500);
    EXPECT_EQ(PlayerPrefs::GetString("NAME"), "Bob");
    EXPECT_EQ(manager->gameSave.version, ownVersion) << "a read keeps this launch's version";
    // Keys the record lacks stay in the store but leave the mirror.
    EXPECT_EQ(PlayerPrefs::GetInt("LOCAL_ONLY"), 3);
    EXPECT_FALSE(manager->gameSave.Has(PlayerPrefsType::INT, "LOCAL_ONLY"));
    // Exactly the record's two entries: the mirror is replaced as a whole, not merged key by key
    // as the store is.
    EXPECT_EQ(manager->gameSave.saved_gamedatas.size(), 2u);
}

TEST_F(CloudTest, AReadWhileOneIsInFlightIsDroppedSilently) {
    OpenNow();
    manager->ReadSavedGame();
    // The second call fires no hook at all, neither a start nor an error, so the list holds a
    // single start and end pair.
    manager->ReadSavedGame();
    Settle();
    EXPECT_EQ(probe->calls, (Calls{"load-start", "load-end:Has No Data!:false"}));
}

// base and remote are the raw record texts, so a row can also hold something that does not parse.
struct ConflictCase {
    const char* name;
    std::string base, remote;
    ConflictChoice expected;
};

// A record without entries is enough here, since the choice depends only on the version.
std::string Record(double version) {
    SavedGameData d;
    d.version = version;
    return d.ToJson();
}

class ConflictRuleTest : public ::testing::TestWithParam<ConflictCase> {};

TEST_P(ConflictRuleTest, RemoteWinsOnlyWhenNewer) {
    EXPECT_EQ(SavedGameManager::ResolveConflict(GetParam().base, GetParam().remote), GetParam().expected);
}

// The remote has to be strictly newer: 6 beats 5, but 5 against 5 keeps the base. A side that
// cannot be read loses to one that can, and when neither can be read the base stays.
INSTANTIATE_TEST_SUITE_P(Cases, ConflictRuleTest,
                         ::testing::Values(ConflictCase{"EqualVersionsKeepBase", Record(5), Record(5),
                                                        ConflictChoice::UseBase},
                                           ConflictCase{"NewerRemote", Record(5), Record(6), ConflictChoice::UseRemote},
                                           ConflictCase{"OlderRemote", Record(6), Record(5), ConflictChoice::UseBase},
                                           ConflictCase{"UnreadableRemote", Record(5), "junk", ConflictChoice::UseBase},
                                           ConflictCase{"UnreadableBase", "junk", Record(5), ConflictChoice::UseRemote},
                                           ConflictCase{"BothUnreadable", "", "junk", ConflictChoice::UseBase}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CloudTest, ManualResolutionOnOpenAppliesTheRule) {
    SavedGameData older, newer;
    older.version = 10;
    older.Add(SavedPlayerPrefsData::Int("WHO", 1));
    newer.version = 20;
    newer.Add(SavedPlayerPrefsData::Int("WHO", 2));
    // Nothing has been opened yet, so the test makes the folder itself before placing the two
    // files.
    fs::create_directories(cloud());
    WriteText(cloudFile(), older.ToJson());
    // A second file with this name stands for a conflict waiting to be settled by the next open.
    // Version 20 beats 10, so its content must end up in the main file and the conflict file must
    // go.
    WriteText(cloud() / "Zorvik.conflict-1.save", newer.ToJson());
    manager->resolveConflictsManually = true;
    manager->OpenSavedGame();
    Settle(16);
    EXPECT_EQ(probe->calls, (Calls{"open-start", "open-end:"}));
    EXPECT_EQ(ReadText(cloudFile()), newer.ToJson());
    EXPECT_FALSE(fs::exists(cloud() / "Zorvik.conflict-1.save"));
}

TEST_F(CloudTest, AStaleCommitLeavesAConflictThatTheNextOpenResolves) {
    OpenNow();
    // Another device saves after this one opened.
    SavedGameData other;
    // Large enough to count as newer than this launch's own version, so the other device wins when
    // the conflict is settled.
    other.version = 1e12;
    other.Add(SavedPlayerPrefsData::Int("WHO", 2));
    WriteText(cloudFile(), other.ToJson());
    manager->SavePlayerPrefsInt("WHO", 1, false);
    // The cloud file has changed since the open, so the commit does not overwrite it; this
    // device's record lands beside it as a conflict file.
    manager->WriteSavedGame();
    Settle();
    ASSERT_TRUE(fs::exists(cloud() / "Zorvik.conflict-1.save"));
    // Reopening with the manual rule keeps the newer record: the other device's.
    manager->resolveConflictsManually = true;
    // An open is refused while a handle is held, so the old one has to be dropped first.
    manager->selectedSavedGame.reset();
    manager->OpenSavedGame();
    Settle(16);
    EXPECT_EQ(SavedGameData::FromJson(ReadText(cloudFile()))->Get(PlayerPrefsType::INT, "WHO")->value01, 2);
}

TEST_F(CloudTest, DeleteWipesLocalAndCloudDataAndReloadsTheWallet) {
    GameObject& walletObject = GameObject::Create("Wallet");
    CoinManager& wallet = walletObject.AddComponent<CoinManager>();
    // Moves the balance away from the initial amount, so the last check can notice that the wallet
    // was reloaded.
    wallet.AddCoins(40);
    OpenNow();
    // Puts a file in the cloud first; without it the check that the delete removed one would prove
    // nothing.
    manager->WriteSavedGame();
    Settle();
    ASSERT_TRUE(fs::exists(cloudFile()));
    manager->DeleteSavedGame();
    Settle();
    EXPECT_FALSE(fs::exists(cloudFile()));
    EXPECT_FALSE(manager->IsOpenSavedGame());
    // The wallet component stays alive through the delete, so it has to be told to read the
    // emptied store again rather than keep its old balance.
    EXPECT_EQ(wallet.Coins(), wallet.initialCoins) << "an empty store starts the wallet again";
}

}  // namespace

namespace {

TEST_F(CloudTest, AReadCompletionWithoutAHeldGameStillEndsCleanly) {
    manager->SavePlayerPrefsInt("KEEP", 4, false);
    // No read was started, so the flag is raised by hand to show that the completion clears it.
    manager->GameLoaddProcess = true;
    // Calls the completion directly with an empty handle and unreadable data. It has to take the
    // same ending as a game without data and leave the stored value alone.
    manager->OnSavedGameRead({}, std::string("junk"));
    EXPECT_EQ(probe->calls, (Calls{"load-end:Has No Data!:false"}));
    EXPECT_FALSE(manager->GameLoaddProcess);
    EXPECT_EQ(PlayerPrefs::GetInt("KEEP"), 4);
}

}  // namespace
