// This device's leaderboards file: a damaged one is kept aside, with an error,
// before a score is read from it or written over it.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/core/Application.h"
#include "platform/runtime/MainThreadQueue.h"
#include "platform/services/LocalGameServices.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

using namespace zorvik;

namespace {

// Reads in binary so that the bytes compare exactly. A file that cannot be opened also reads as
// empty, so callers check first that it exists.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Four kinds of damage: an empty file, JSON cut off in the middle, valid JSON with a list where an
// object belongs, and a hundred open braces. Each gets its own folder and services.
TEST(LocalBoardsTest, ADamagedBoardsFileIsSetAsideBeforeAScoreIsWrittenOverIt) {
    for (const std::string& damaged : {std::string(), std::string(R"({"ranking":[{"id":"me","sc)"),
                                      std::string(R"(["ranking"])"), std::string(100, '{')}) {
        test::TempFolder dir;
        Application::SetPersistentDataPath(dir.str());
        // The unnamed streams close at the end of their statements, so both files are complete on
        // disk before the services start.
        std::ofstream(dir.path() / "profile.txt") << "me Me\n";
        std::ofstream(dir.path() / "leaderboards.json") << damaged;
        // Starts before the services are made, so an error from any stage of their work is caught.
        test::LogCapture log;
        LocalGameServices services;
        bool done = false;
        std::optional<LeaderboardScore> best;
        services.SubmitScore("ranking", 42, [&](const std::string& error, std::optional<LeaderboardScore> s) {
            EXPECT_EQ(error, "");
            best = s;
            done = true;
        });
        // The answer is delivered by RunPending on this thread, so the loop has to keep calling
        // it. The cap of 5,000 rounds with a millisecond's sleep ends the wait if no answer comes.
        for (int i = 0; i < 5000 && !done; ++i) {
            MainThreadQueue::RunPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(done);
        EXPECT_EQ(best ? best->score : 0, 42);
        const auto asides = test::SetAsideFiles(dir.path(), "leaderboards.json");
        // Exactly one file aside and, below, exactly one error: the damage is handled once, not
        // again at each read or write.
        ASSERT_EQ(asides.size(), 1u) << damaged;
        EXPECT_EQ(ReadAll(asides[0]), damaged);
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find("leaderboards.json"), std::string::npos) << log.errors[0];
        // Callbacks hold references to this round's locals, so none may stay queued for the next
        // round.
        MainThreadQueue::Clear();
    }
}

// An entry of the wrong shape is passed over: a name or id that is not text once
// ended the process, and a score beyond its type came back wrapped round to the bottom.
TEST(LocalBoardsTest, EntriesOfTheWrongKindOrRangeArePassedOverWithoutEndingTheGame) {
    test::TempFolder dir;
    Application::SetPersistentDataPath(dir.str());
    std::ofstream(dir.path() / "profile.txt") << "me Me\n";
    // The first entry's id is a number, the second's name is a number, and the third's score is
    // one more than a signed 64-bit integer can hold. Only the second is usable.
    std::ofstream(dir.path() / "leaderboards.json")
        << R"({"ranking":[{"id":7,"score":1},{"id":"x","name":5,"score":9},{"id":"y","score":9223372036854775808}]})";
    LocalGameServices services;
    // Takes the flag by reference to see the callback change it.
    auto pump = [](const bool& done) {
        for (int i = 0; i < 5000 && !done; ++i) {
            MainThreadQueue::RunPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(done);
    };
    bool done = false;
    std::vector<LeaderboardScore> window;
    services.LoadScoresAround("ranking", 1, 0, 5, [&](const std::string&, std::vector<LeaderboardScore> scores) {
        window = std::move(scores);
        done = true;
    });
    pump(done);
    ASSERT_EQ(window.size(), 1u);
    EXPECT_EQ(window[0].playerId, "x");
    // A name of the wrong kind costs only the name; the id and the score of 9 are kept.
    EXPECT_EQ(window[0].playerName, "");
    EXPECT_EQ(window[0].score, 9);
    // Left true, the flag would end the second pump before its answer came.
    done = false;
    std::vector<PlayerProfile> profiles;
    services.LoadProfiles({"x"}, [&](const std::string&, std::vector<PlayerProfile> found) {
        profiles = std::move(found);
        done = true;
    });
    pump(done);
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(profiles[0].name, "");
    // Idle first, then clear: work still running could otherwise queue a callback after the clear.
    services.WaitForIdle();
    MainThreadQueue::Clear();
}

}  // namespace
