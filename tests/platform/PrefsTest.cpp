#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/SaveFailures.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

using namespace zorvik;
using zorvik::test::LogCapture;
using zorvik::test::ReadText;
using zorvik::test::TempFolder;
using zorvik::test::WriteText;
namespace fs = std::filesystem;

namespace {

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::SetFolder(dir.str()); }
    void TearDown() override { PlayerPrefs::ResetForTests(); }

    fs::path Main() const { return dir.path() / PlayerPrefs::kFileName; }
    fs::path Backup() const { return dir.path() / (std::string(PlayerPrefs::kFileName) + ".bak"); }
    int CountAside() const { return static_cast<int>(zorvik::test::SetAsideFiles(dir.path()).size()); }
    // Saves the current values and reads them back from disk.
    void SaveAndReload() {
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::Load();
    }

    TempFolder dir;
};

TEST_F(PrefsTest, ValuesStayInMemoryUntilSave) {
    PlayerPrefs::SetInt("coins", 7);
    EXPECT_FALSE(fs::exists(Main()));
    PlayerPrefs::Load();
    EXPECT_FALSE(PlayerPrefs::HasKey("coins")) << "an unsaved value must not survive a reload";
}

TEST_F(PrefsTest, EveryTypeAndAwkwardTextRoundTrips) {
    const std::string awkward = "quote \" backslash \\ newline\n tab\t nul-free 코인 \xF0\x9F\x99\x82 {\"x\":[1]}";
    const std::string notUtf8 = std::string("raw \xFF\xFE bytes \xC0\x80", 15);
    PlayerPrefs::SetInt("int", -2147483647 - 1);
    PlayerPrefs::SetFloat("float", 0.1f);
    PlayerPrefs::SetFloat("tiny", 1.0e-45f);
    PlayerPrefs::SetFloat("inf", INFINITY);
    PlayerPrefs::SetString(awkward, awkward);
    PlayerPrefs::SetString(notUtf8, notUtf8);
    PlayerPrefs::SetString("", "empty key");
    SaveAndReload();
    EXPECT_EQ(PlayerPrefs::GetInt("int"), -2147483647 - 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("float"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetFloat("tiny"), 1.0e-45f);
    EXPECT_EQ(PlayerPrefs::GetFloat("inf"), INFINITY);
    EXPECT_EQ(PlayerPrefs::GetString(awkward), awkward);
    EXPECT_EQ(PlayerPrefs::GetString(notUtf8), notUtf8);
    EXPECT_EQ(PlayerPrefs::GetString(""), "empty key");
}

TEST_F(PrefsTest, OneValuePerKeyAndWrongTypeGivesDefault) {
    PlayerPrefs::SetInt("k", 3);
    PlayerPrefs::SetString("k", "text");
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("k"), "text");
    PlayerPrefs::DeleteKey("k");
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    EXPECT_EQ(PlayerPrefs::GetString("k", "dflt"), "dflt");
}

TEST_F(PrefsTest, SaveKeepsThePreviousCopy) {
    PlayerPrefs::SetInt("n", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("n", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(fs::exists(Backup()));
    EXPECT_FALSE(fs::exists(dir.path() / (std::string(PlayerPrefs::kFileName) + ".tmp")));
    // The backup holds the state before the last save.
    fs::remove(Main());
    PlayerPrefs::Load();
    EXPECT_EQ(PlayerPrefs::GetInt("n"), 1);
}

TEST_F(PrefsTest, DeleteAllIsSaved) {
    PlayerPrefs::SetInt("n", 1);
    SaveAndReload();
    PlayerPrefs::DeleteAll();
    SaveAndReload();
    EXPECT_FALSE(PlayerPrefs::HasKey("n"));
}

struct Damage {
    const char* name;
    std::string (*make)(const std::string& good);
};

class PrefsDamageTest : public PrefsTest, public ::testing::WithParamInterface<Damage> {};

// A damaged file is set aside with an error, and the previous copy is used.
TEST_P(PrefsDamageTest, DamagedFileIsSetAsideAndBackupUsed) {
    PlayerPrefs::SetInt("n", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("n", 2);
    PlayerPrefs::SetString("s", "second");
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string good = ReadText(Main());
    const std::string bad = GetParam().make(good);
    WriteText(Main(), bad);

    LogCapture log;
    PlayerPrefs::Load();
    EXPECT_EQ(PlayerPrefs::GetInt("n"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("s"));
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("damaged"), std::string::npos);
    EXPECT_EQ(CountAside(), 1);
    // The damaged text is kept as it was, for inspection.
    for (const fs::path& aside : zorvik::test::SetAsideFiles(dir.path())) EXPECT_EQ(ReadText(aside), bad);
    // The next save writes a whole file again.
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Load();
    EXPECT_EQ(PlayerPrefs::GetInt("n"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsDamageTest,
    ::testing::Values(Damage{"Empty", [](const std::string&) { return std::string(); }},
                      Damage{"Truncated", [](const std::string& g) { return g.substr(0, g.size() / 2); }},
                      Damage{"Garbage", [](const std::string&) { return std::string("\x01\x02 not json {{{"); }},
                      Damage{"OtherJson", [](const std::string&) { return std::string("{\"a\":1}"); }},
                      Damage{"FlippedValue",
                             [](const std::string& g) {
                                 std::string b = g;
                                 b.replace(b.find("\"value\": 2"), 10, "\"value\": 9");
                                 return b;
                             }},
                      // Whitespace keeps the text valid: only its size makes it damaged.
                      Damage{"AboveTheSizeLimit",
                             [](const std::string& g) { return g + std::string(PlayerPrefs::kMaxFileBytes, ' '); }},
                      Damage{"DeepNesting",
                             [](const std::string&) { return std::string(100, '[') + std::string(100, ']'); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, BothCopiesDamagedStartsEmptyButKeepsBoth) {
    WriteText(Main(), "garbage");
    WriteText(Backup(), "{\"format\":\"zorvik-prefs\"");
    LogCapture log;
    PlayerPrefs::Load();
    EXPECT_FALSE(PlayerPrefs::HasKey("n"));
    EXPECT_EQ(log.errors.size(), 2u);
    EXPECT_EQ(CountAside(), 2);
}

TEST_F(PrefsTest, MissingFileUsesBackup) {
    PlayerPrefs::SetInt("n", 5);
    ASSERT_TRUE(PlayerPrefs::Save());
    fs::rename(Main(), Backup());
    PlayerPrefs::Load();
    EXPECT_EQ(PlayerPrefs::GetInt("n"), 5);
}

TEST_F(PrefsTest, SaveIntoUnwritableFolderFailsAndKeepsValues) {
    PlayerPrefs::SetFolder((dir.path() / "file-not-folder").string());
    WriteText(dir.path() / "file-not-folder", "x");
    LogCapture log;
    PlayerPrefs::SetInt("n", 3);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_FALSE(log.errors.empty());
    EXPECT_EQ(PlayerPrefs::GetInt("n"), 3);
}

TEST_F(PrefsTest, BackgroundSavesLandInTheOrderTheyWereAskedFor) {
    // However the writer and the caller interleave, the last save asked for is what
    // the file holds: a background text never lands over a later one.
    for (int round = 0; round < 20; ++round) {
        PlayerPrefs::SetInt("n", round * 3 + 1);
        PlayerPrefs::SaveSoon();
        PlayerPrefs::SetInt("n", round * 3 + 2);
        PlayerPrefs::SaveSoon();
        PlayerPrefs::SetInt("n", round * 3 + 3);
        ASSERT_TRUE(PlayerPrefs::Save());
        ASSERT_TRUE(PlayerPrefs::WaitForWrites());
        PlayerPrefs::Load();
        ASSERT_EQ(PlayerPrefs::GetInt("n"), round * 3 + 3);
    }
    PlayerPrefs::SetString("last", "background");
    PlayerPrefs::SaveSoon();
    // Moving to another folder first lets the write for this one land.
    PlayerPrefs::SetFolder((dir.path() / "other").string());
    PlayerPrefs::SetFolder(dir.str());
    EXPECT_EQ(PlayerPrefs::GetString("last"), "background");
}

TEST_F(PrefsTest, AFailedWriteIsToldAndTheValuesAreWrittenByTheNextSave) {
    PlayerPrefs::SetInt("n", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    // A folder (not empty, so nothing clears it away) where the temporary file goes
    // stands for a full disk: every write fails.
    const fs::path temp = Main().string() + ".tmp";
    const auto fillDisk = [&] {
        fs::create_directories(temp);
        WriteText(temp / "in-the-way", "x");
    };
    fillDisk();
    LogCapture log;
    const std::uint64_t before = SaveFailures::count();

    PlayerPrefs::SetInt("n", 2);
    PlayerPrefs::SaveSoon();
    EXPECT_FALSE(PlayerPrefs::WaitForWrites());
    EXPECT_EQ(SaveFailures::count(), before + 1);
    PlayerPrefs::SetInt("n", 3);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(SaveFailures::count(), before + 2);
    EXPECT_EQ(log.errors.size(), 2u);

    // Room again: the next save writes what is in memory, though nothing changed since.
    fs::remove_all(temp);
    PlayerPrefs::SetInt("n", 2);
    fillDisk();
    PlayerPrefs::SaveSoon();
    EXPECT_FALSE(PlayerPrefs::WaitForWrites());
    fs::remove_all(temp);
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Load();
    EXPECT_EQ(PlayerPrefs::GetInt("n"), 2);
}

}  // namespace
