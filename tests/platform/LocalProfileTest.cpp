// The local identity: kept when whole, set aside (never lost) when damaged.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/runtime/MainThreadQueue.h"
#include "platform/services/LocalProfile.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

using namespace zorvik;
using zorvik::test::LogCapture;
using zorvik::test::ReadText;
using zorvik::test::SetAsideFiles;
using zorvik::test::TempFolder;
using zorvik::test::WriteText;
namespace fs = std::filesystem;

namespace {

struct ParseCase {
    const char* name;
    // A std::string rather than a char pointer, because one case has a zero byte in the middle.
    // For invalid cases id and player are left empty and not compared.
    std::string text;
    bool valid;
    std::string id, player;
};

class ProfileParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ProfileParseTest, ReadsOneLineOfIdAndName) {
    const ParseCase& c = GetParam();
    auto got = ParseLocalProfile(c.text);
    // Stops the test on a mismatch, so got is not read below when nothing was parsed.
    ASSERT_EQ(got.has_value(), c.valid);
    if (!got) return;
    EXPECT_EQ(got->id, c.id);
    EXPECT_EQ(got->name, c.player);
}

// A line without a name gets "Player", and a trailing "\r\n" is not part of the name. Binary
// passes its length of 4 because its third byte is zero and would end the text early. The bytes c3
// ab form one UTF-8 character, while eb alone does not, so that whole profile is refused.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileParseTest,
                         ::testing::Values(ParseCase{"Written", "local-42 Player\n", true, "local-42", "Player"},
                                           ParseCase{"NameWithSpaces", "local-7 Ann Lee\r\n", true, "local-7", "Ann Lee"},
                                           ParseCase{"NoName", "local-7", true, "local-7", "Player"},
                                           ParseCase{"Empty", "", false, "", ""},
                                           ParseCase{"OnlyBlank", " \n", false, "", ""},
                                           ParseCase{"Binary", std::string("\x01\x02\0x", 4), false, "", ""},
                                           ParseCase{"ControlInName", "local-7 A\x1b[2J\n", false, "", ""},
                                           ParseCase{"Utf8Name", "local-7 Zo\xc3\xab\n", true, "local-7", "Zo\xc3\xab"},
                                           // Once read, it ended the process at the first score written to the boards.
                                           ParseCase{"NameNotUtf8", "local-7 Zo\xeb\n", false, "", ""},
                                           ParseCase{"MoreLines", "local-7 A\nlocal-8 B\n", false, "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

class ProfileFileTest : public ::testing::Test {
protected:
    // Log messages wait in this queue; one left over would otherwise run during the next test.
    void TearDown() override { MainThreadQueue::Clear(); }
    fs::path File() const { return dir.path() / "profile.txt"; }
    TempFolder dir;
};

TEST_F(ProfileFileTest, AMissingProfileIsMadeOnceAndThenKept) {
    const SignedInPlayer first = LoadOrMakeLocalProfile(File().string());
    EXPECT_EQ(ReadText(File()), first.id + " Player\n");
    // The second call has to read the file back; making a new identity would give another id.
    EXPECT_EQ(LoadOrMakeLocalProfile(File().string()).id, first.id);
    EXPECT_TRUE(SetAsideFiles(dir.path()).empty());
    // No temporary file may stay behind next to the finished profile.
    EXPECT_FALSE(fs::exists(File().string() + ".tmp"));
}

TEST_F(ProfileFileTest, AnEmptyOrDamagedProfileIsSetAsideWithAnErrorBeforeANewOne) {
    for (const std::string& bad : {std::string(), std::string("\x01\x02garbage\x7f")}) {
        SCOPED_TRACE(bad.size());
        // Clears what the round before set aside, so that exactly one file is expected each time.
        for (const fs::path& p : SetAsideFiles(dir.path())) fs::remove(p);
        WriteText(File(), bad);
        LogCapture log;
        const SignedInPlayer made = LoadOrMakeLocalProfile(File().string());
        // The error reaches the log only when the queue is run, so without this call the list
        // would be empty.
        MainThreadQueue::RunPending();
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find("damaged"), std::string::npos);
        const auto aside = SetAsideFiles(dir.path());
        ASSERT_EQ(aside.size(), 1u);
        // The damaged bytes must survive unchanged in the file set aside, even when there are
        // none.
        EXPECT_EQ(ReadText(aside[0]), bad);
        EXPECT_EQ(ReadText(File()), made.id + " Player\n");
    }
}

TEST_F(ProfileFileTest, AHugeProfileIsRefusedUnread) {
    WriteText(File(), "local-1 A\n");
    // Grows the file to 100 MiB without writing the rest. Its first line is a valid profile, so
    // the error must speak of the size and not of damage.
    fs::resize_file(File(), 100u * 1024u * 1024u);  // sparse
    LogCapture log;
    LoadOrMakeLocalProfile(File().string());
    MainThreadQueue::RunPending();
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("more than the limit"), std::string::npos);
    // Even a file that is too large to read is moved aside, not deleted or overwritten.
    ASSERT_EQ(SetAsideFiles(dir.path()).size(), 1u);
}

}  // namespace
