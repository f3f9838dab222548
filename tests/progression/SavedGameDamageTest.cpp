// Damaged cloud records: never chosen over a good one, never written over unkept.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include "SavedGameTestSupport.h"

using namespace zorvik;
using zorvik::test::ReadText;
using zorvik::test::SavedGameFixture;
using zorvik::test::WriteText;
namespace fs = std::filesystem;

namespace {

// Builds a record's JSON text with two Int entries, so the tests compare whole files and not
// single fields. The version is a parameter because the good records must differ in it: kGood
// carries 100 and kOtherGood 50.
std::string Progress(double version, int best, int coins) {
    SavedGameData d;
    d.version = version;
    d.Add(SavedPlayerPrefsData::Int("VELTA_BEST", best));
    d.Add(SavedPlayerPrefsData::Int("VELTA_COINS", coins));
    return d.ToJson();
}

// The contents of every "<prefix>*.corrupt-*" file in the folder.
std::vector<std::string> SetAside(const fs::path& folder, const std::string& prefix) {
    std::vector<std::string> out;
    for (const fs::path& file : zorvik::test::SetAsideFiles(folder, prefix)) out.push_back(ReadText(file));
    return out;
}

// Moves the file's time back from its present value. Two files written moments apart could carry
// nearly equal times; ageing one by 60 seconds makes it clear which is newer.
void Age(const fs::path& p, int seconds) {
    fs::last_write_time(p, fs::last_write_time(p) - std::chrono::seconds(seconds));
}

struct ConflictDamageCase {
    const char* name;
    std::string base, copy;
    bool copyIsNewer;
    bool manual;
    std::string expectedMain;
    // Compared as file contents, so "" still demands that one empty file was set aside; it does
    // not mean that nothing was.
    std::string expectedAside;  // the file set aside
};

const std::string kGood = Progress(100, 142, 295);
const std::string kOtherGood = Progress(50, 7, 9);
// The text breaks off after a key's colon, so it cannot parse, yet the version at its front is far
// above kGood's 100. A choice made by a number picked out of the raw text would take this record.
const std::string kJunk = "{\"version\":1e12,\"saved_gamedatas\":[{\"key\":";

class ConflictDamageTest : public SavedGameFixture, public ::testing::WithParamInterface<ConflictDamageCase> {};

TEST_P(ConflictDamageTest, ADamagedVersionIsSetAsideAndNeverChosen) {
    const ConflictDamageCase& c = GetParam();
    const fs::path copy = cloud() / "Zorvik.conflict-1.save";
    WriteText(cloudFile(), c.base);
    WriteText(copy, c.copy);
    // Ages the version that is meant to be the older one. In JunkBaseNewerThanGoodCopyAutomatic
    // that is the copy, so the damaged base has both the later time and the larger version and
    // must still lose.
    Age(c.copyIsNewer ? cloudFile() : copy, 60);
    manager->resolveConflictsManually = c.manual;
    manager->OpenSavedGame();
    Settle(16);
    // The whole list is compared, so an error hook or a second open-end would fail the test. The
    // manual cases expect the same two calls.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"open-start", "open-end:"}));
    EXPECT_EQ(ReadText(cloudFile()), c.expectedMain);
    EXPECT_FALSE(fs::exists(copy));
    // The prefix stops at the dot because either the base "Zorvik.save" or the copy
    // "Zorvik.conflict-1.save" may be the one set aside. A one-element list also rules out a
    // second file.
    EXPECT_EQ(SetAside(cloud(), "Zorvik."), std::vector<std::string>{c.expectedAside});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConflictDamageTest,
    ::testing::Values(ConflictDamageCase{"NewerJunkCopyAutomatic", kGood, kJunk, true, false, kGood, kJunk},
                      ConflictDamageCase{"NewerJunkCopyManual", kGood, kJunk, true, true, kGood, kJunk},
                      ConflictDamageCase{"EmptyCopyAutomatic", kGood, "", true, false, kGood, ""},
                      ConflictDamageCase{"JunkBaseNewerThanGoodCopyAutomatic", kJunk, kOtherGood, false, false,
                                         kOtherGood, kJunk},
                      ConflictDamageCase{"JunkBaseManual", kJunk, kOtherGood, false, true, kOtherGood, kJunk}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SavedGameFixture, AWriteOverADamagedRecordKeepsItAsideFirst) {
    WriteText(cloudFile(), kJunk);
    OpenNow();
    manager->SavePlayerPrefsInt("VELTA_COINS", 3, false);
    manager->WriteSavedGame();
    Settle();
    ASSERT_EQ(probe->calls.back(), "save-end:Game was Updated Successfully:true");
    // Opening and writing together must leave exactly one kept file, with the damaged text
    // unchanged.
    EXPECT_EQ(SetAside(cloud(), "Zorvik.save"), std::vector<std::string>{kJunk});
    auto written = SavedGameData::FromJson(ReadText(cloudFile()));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->Get(PlayerPrefsType::INT, "VELTA_COINS")->value01, 3);
}

TEST_F(SavedGameFixture, ARecordAboveTheLimitIsRefusedUnreadAndKeptAsideBeforeAWrite) {
    // Sparse: the size is there without writing the bytes.
    WriteText(cloudFile(), "");
    // One byte past the limit is the smallest size that must be refused.
    fs::resize_file(cloudFile(), SavedGameClient::kMaxBytes + 1);
    OpenNow();
    manager->ReadSavedGame();
    Settle();
    // Stops the test here if the load gave another number of results, since the next checks index
    // the second call.
    ASSERT_EQ(probe->calls.size(), 2u);
    EXPECT_NE(probe->calls[1].find("load-end:Saved game reading failed"), std::string::npos) << probe->calls[1];
    EXPECT_NE(probe->calls[1].find("more than the limit"), std::string::npos) << probe->calls[1];
    probe->calls.clear();
    manager->WriteSavedGame();
    Settle();
    ASSERT_EQ(probe->calls.back(), "save-end:Game was Updated Successfully:true");
    EXPECT_TRUE(SavedGameData::FromJson(ReadText(cloudFile())));
    bool keptBig = false;
    // The kept file is known by its size alone, which spares reading the whole record back.
    for (const auto& e : fs::directory_iterator(cloud()))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos)
            keptBig = fs::file_size(e.path()) == SavedGameClient::kMaxBytes + 1;
    EXPECT_TRUE(keptBig);
}

}  // namespace
