/*
 * Runs the saved game client against a temporary folder in place of the cloud and checks both the
 * files and what the handlers receive. Requests answer through callbacks, so the fixture waits for
 * the client and steps the engine until they have arrived, which lets a test read as straight-line
 * code. The client and the reachability switch are shared by the whole process, so their settings
 * are made before a test and the folder and network state reset after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/runtime/Engine.h"
#include "platform/services/Reachability.h"
#include "platform/services/SavedGames.h"
#include "support/TempFolder.h"

using namespace zorvik;
using zorvik::test::ReadText;
using zorvik::test::TempFolder;
using zorvik::test::WriteText;
namespace fs = std::filesystem;

namespace {

class SavedGamesService : public ::testing::Test {
protected:
    void SetUp() override {
        SavedGameClient::SetCloudFolder(dir.str());
        SavedGameClient::SetRecordCheck(nullptr);
        Reachability::SetOffline(false);
    }
    void TearDown() override {
        // Comes first so that no work is still under way when the folder setting is cleared and
        // the folder itself goes.
        SavedGameClient::Instance().WaitForIdle();
        SavedGameClient::SetCloudFolder({});
        Reachability::SetOffline(false);
    }
    // Work finished by the wait may need a frame to be reported, and a frame may start more work,
    // so the pair is repeated.
    void Settle() {
        for (int i = 0; i < 6; ++i) {
            SavedGameClient::Instance().WaitForIdle();
            engine.Frame(1.0f / 60.0f);
        }
    }
    SavedGameHandle Open(const std::string& name, std::string* errorOut = nullptr) {
        SavedGameHandle got;
        // Tells a handler that did not run from one that reported success, which is an empty
        // string.
        std::string error = "pending";
        // The handler writes to locals by reference, so it has to run during Settle, before this
        // function returns.
        SavedGameClient::Instance().OpenWithAutomaticConflictResolution(
            name, [&](const std::string& e, SavedGameHandle g) {
                error = e;
                got = g;
            });
        Settle();
        if (errorOut) *errorOut = error;
        return got;
    }
    void Age(const fs::path& p, int seconds) {
        fs::last_write_time(p, fs::last_write_time(p) - std::chrono::seconds(seconds));
    }

    // Declared before the engine, so it is destroyed after it.
    TempFolder dir;
    Engine engine;
};

TEST_F(SavedGamesService, AutomaticResolutionKeepsTheMostRecentlySavedVersion) {
    WriteText(dir.path() / "G.save", "base");
    WriteText(dir.path() / "G.conflict-1.save", "newer");
    // Moving the write time back a minute makes the order clear without a pause between the two
    // writes.
    Age(dir.path() / "G.save", 60);
    WriteText(dir.path() / "H.save", "base");
    WriteText(dir.path() / "H.conflict-1.save", "older");
    Age(dir.path() / "H.conflict-1.save", 60);
    ASSERT_TRUE(Open("G"));
    ASSERT_TRUE(Open("H"));
    EXPECT_EQ(ReadText(dir.path() / "G.save"), "newer");
    EXPECT_EQ(ReadText(dir.path() / "H.save"), "base");
    EXPECT_FALSE(fs::exists(dir.path() / "G.conflict-1.save"));
    EXPECT_FALSE(fs::exists(dir.path() / "H.conflict-1.save"));
}

TEST_F(SavedGamesService, ReadGivesNoDataUntilSomethingIsCommitted) {
    SavedGameHandle game = Open("G");
    ASSERT_TRUE(game && game->isOpen());
    // Starts with a value, so the check below passes only if the handler really delivered none.
    std::optional<SavedGameBytes> data = SavedGameBytes("x");
    SavedGameClient::Instance().ReadBinaryData(game, [&](const std::string&, std::optional<SavedGameBytes> d) { data = d; });
    Settle();
    EXPECT_FALSE(data.has_value());
    std::string error = "pending";
    SavedGameClient::Instance().CommitUpdate(game, "", [&](const std::string& e, SavedGameHandle) { error = e; });
    Settle();
    EXPECT_EQ(error, "");
    EXPECT_FALSE(game->isOpen());
    // The commit closed the handle, so reading again needs a fresh one.
    game = Open("G");
    SavedGameClient::Instance().ReadBinaryData(game, [&](const std::string&, std::optional<SavedGameBytes> d) { data = d; });
    Settle();
    ASSERT_TRUE(data.has_value()) << "an empty commit is data, not none";
    EXPECT_EQ(*data, "");
}

TEST_F(SavedGamesService, NamesThatAreNotPlainFileNamesAreRefused) {
    for (const char* name : {"../escape", "a/b", ".hidden", "", "semi;colon", "new\nline"}) {
        std::string error;
        EXPECT_FALSE(Open(name, &error)) << name;
        EXPECT_NE(error.find("Invalid saved game name"), std::string::npos) << name;
    }
    // Joined to the folder, the first name would have landed one level up.
    EXPECT_FALSE(fs::exists(dir.path().parent_path() / "escape.save"));
}

TEST_F(SavedGamesService, OfflineOpensFail) {
    Reachability::SetOffline(true);
    std::string error;
    EXPECT_FALSE(Open("G", &error));
    EXPECT_EQ(error, "Network is not reachable");
}

TEST_F(SavedGamesService, DeleteRemovesTheGameAndItsConflictCopies) {
    SavedGameHandle game = Open("G");
    WriteText(dir.path() / "G.save", "x");
    WriteText(dir.path() / "G.conflict-3.save", "y");
    SavedGameClient::Instance().Delete(game);
    // The handle closes at once, while the files are checked after the wait.
    EXPECT_FALSE(game->isOpen());
    SavedGameClient::Instance().WaitForIdle();
    EXPECT_FALSE(fs::exists(dir.path() / "G.save"));
    EXPECT_FALSE(fs::exists(dir.path() / "G.conflict-3.save"));
}

}  // namespace
