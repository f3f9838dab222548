// Damaged files are moved aside under one naming rule that every reader shares.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "platform/core/FileIO.h"
#include "support/TempFolder.h"

using namespace zorvik;
using zorvik::test::ReadText;
using zorvik::test::SetAsideFiles;
using zorvik::test::TempFolder;
using zorvik::test::WriteText;
namespace fs = std::filesystem;

namespace {

TEST(FileAside, EachDamagedCopyKeepsItsBytesUnderItsOwnStampedName) {
    TempFolder dir;
    const fs::path file = dir.path() / "prefs.json";
    const std::regex name(R"(prefs\.json\.corrupt-\d{8}T\d{6}Z(-\d+)?)");
    std::set<std::string> names;
    // Three in a row fall in the same second more often than not: none is written over.
    for (const std::string bytes : {"first", "second", "third"}) {
        WriteText(file, bytes);
        std::string error;
        const fs::path aside = SetFileAside(file.string(), error);
        ASSERT_FALSE(aside.empty()) << error;
        EXPECT_TRUE(std::regex_match(aside.filename().string(), name)) << aside;
        EXPECT_EQ(aside.parent_path(), dir.path());
        EXPECT_EQ(ReadText(aside), bytes);
        EXPECT_FALSE(fs::exists(file));
        names.insert(aside.filename().string());
    }
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(SetAsideFiles(dir.path(), "prefs.json").size(), 3u);
}

TEST(FileAside, AFileThatCannotBeMovedIsToldNotFaked) {
    TempFolder dir;
    std::string error;
    EXPECT_EQ(SetFileAside((dir.path() / "missing.json").string(), error), "");
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(SetAsideFiles(dir.path()).empty());
}

}  // namespace
