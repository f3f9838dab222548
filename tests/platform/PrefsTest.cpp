#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/SaveFailures.h"
#include "support/AllocationCounter.h"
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
    fs::path Temp() const { return dir.path() / (std::string(PlayerPrefs::kFileName) + ".tmp"); }
    // The value of "n" in a stored file, -1 when the file does not read back.
    static int StoredN(const std::string& text) {
        std::vector<PlayerPrefs::Entry> entries;
        std::string error;
        if (!PlayerPrefs::Decode(text, entries, error)) return -1;
        for (const auto& e : entries)
            if (e.key == "n") return e.intValue;
        return -1;
    }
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

// A named pipe where the temporary file goes holds the background writer in the middle
// of a text larger than the pipe, for as long as the test does not read it; read, the
// write then fails (a pipe cannot be synced) and the writer removes the pipe.
class HeldWrite {
public:
    explicit HeldWrite(const fs::path& temp) {
        EXPECT_EQ(::mkfifo(temp.c_str(), 0600), 0);
        fd_ = ::open(temp.c_str(), O_RDONLY | O_NONBLOCK);
        EXPECT_GE(fd_, 0);
    }
    ~HeldWrite() { ::close(fd_); }
    // Returns once the writer has begun a text: it now waits for room in the pipe.
    void WaitUntilHeld() const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        int queued = 0;
        while ((::ioctl(fd_, FIONREAD, &queued) != 0 || queued == 0) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_GT(queued, 0) << "the writer never began";
    }
    // Lets the held text through; answers it once the writer has closed the pipe.
    std::string Drain() const {
        std::string text;
        char buffer[65536];
        for (;;) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 30000) <= 0) break;
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n == 0) break;
            if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
        }
        return text;
    }

private:
    int fd_ = -1;
};

// A text larger than a pipe holds.
const std::string kPad(256 * 1024, 'x');

TEST_F(PrefsTest, AHandedOverSaveLeavesTheCallerAtOnceAndTheNewestTextWaitingTakesTheOthersPlace) {
    PlayerPrefs::SetString("pad", kPad);
    PlayerPrefs::SetInt("n", 0);
    ASSERT_TRUE(PlayerPrefs::Save());
    HeldWrite held(Temp());
    LogCapture log;
    const std::uint64_t before = SaveFailures::count();

    PlayerPrefs::SetInt("n", 1);
    PlayerPrefs::SaveSoon();
    held.WaitUntilHeld();
    // Back here while the disk holds text 1: the two next wait, and 3 replaces 2.
    PlayerPrefs::SetInt("n", 2);
    PlayerPrefs::SaveSoon();
    PlayerPrefs::SetInt("n", 3);
    PlayerPrefs::SaveSoon();
    EXPECT_TRUE(PlayerPrefs::WritesPending());
    EXPECT_EQ(StoredN(held.Drain()), 1);

    // Text 1 was lost, but 3 holds all it held: nothing is the player's loss, and the
    // failed write is a warning in the log.
    EXPECT_TRUE(PlayerPrefs::WaitForWrites());
    EXPECT_FALSE(PlayerPrefs::WritesPending());
    EXPECT_EQ(SaveFailures::count(), before);
    EXPECT_EQ(StoredN(ReadText(Main())), 3);
    EXPECT_EQ(StoredN(ReadText(Backup())), 0) << "text 2 was written, though 3 replaced it while it waited";
    EXPECT_EQ(log.errors.size(), 0u);
    EXPECT_EQ(log.others.size(), 1u);
}

// Quitting and pausing save with nothing new since the run's end: that save must not
// be done before the one handed over is, and a loss must not read as success.
TEST_F(PrefsTest, ASaveWithNothingNewWaitsForTheHandedOverOneAndWritesWhatItLost) {
    PlayerPrefs::SetString("pad", kPad);
    PlayerPrefs::SetInt("n", 0);
    ASSERT_TRUE(PlayerPrefs::Save());
    HeldWrite held(Temp());
    LogCapture log;
    const std::uint64_t before = SaveFailures::count();
    PlayerPrefs::SetInt("n", 1);
    PlayerPrefs::SaveSoon();
    held.WaitUntilHeld();

    std::thread reader([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        held.Drain();
    });
    const bool saved = PlayerPrefs::Save();
    // Read before the reader is joined: a save that had not waited finds the old file.
    const int stored = StoredN(ReadText(Main()));
    reader.join();
    EXPECT_TRUE(saved);
    EXPECT_EQ(stored, 1);
    // The lost write is logged; the player is not told, as this save wrote it.
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(SaveFailures::count(), before);
}

TEST_F(PrefsTest, ASaveWithNothingNewReportsTheHandedOverOnesLossWhenTheDiskStaysFull) {
    PlayerPrefs::SetInt("n", 0);
    ASSERT_TRUE(PlayerPrefs::Save());
    fs::create_directories(Temp());
    WriteText(Temp() / "in-the-way", "x");
    LogCapture log;
    const std::uint64_t before = SaveFailures::count();
    PlayerPrefs::SetInt("n", 1);
    PlayerPrefs::SaveSoon();
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(SaveFailures::count(), before + 1);
    EXPECT_EQ(StoredN(ReadText(Main())), 0);
    fs::remove_all(Temp());
    EXPECT_TRUE(PlayerPrefs::Save()) << "the values are still to be written";
    EXPECT_EQ(StoredN(ReadText(Main())), 1);
}

// The save at a run's end is made in a frame of play: once its buffers have grown it
// allocates nothing, on the frame's thread or on the writer's.
TEST_F(PrefsTest, SavesAllocateNothingOnceWarm) {
    PlayerPrefs::SetString("text", "a stored state");
    for (int i = 0; i < 3; ++i) {
        PlayerPrefs::SetInt("n", i);
        PlayerPrefs::SaveSoon();
        ASSERT_TRUE(PlayerPrefs::WaitForWrites());
        PlayerPrefs::SetInt("n", -i);
        ASSERT_TRUE(PlayerPrefs::Save());
    }
    const long long frameBefore = alloc::threadAllocations;
    const long long allBefore = alloc::allocations.load();
    for (int i = 10; i < 20; ++i) {
        PlayerPrefs::SetInt("n", i);
        PlayerPrefs::SaveSoon();
        ASSERT_TRUE(PlayerPrefs::WaitForWrites());
        PlayerPrefs::SetInt("n", -i);
        ASSERT_TRUE(PlayerPrefs::Save());
    }
    const long long onTheFrame = alloc::threadAllocations - frameBefore;
    const long long inAll = alloc::allocations.load() - allBefore;
    EXPECT_EQ(onTheFrame, 0);
    EXPECT_EQ(inAll, 0);
    EXPECT_EQ(StoredN(ReadText(Main())), -19);
}

}  // namespace
