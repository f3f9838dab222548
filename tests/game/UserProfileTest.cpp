// UserProfileManager: the neighbours around a rank with their profiles, from the
// on-disk services and from a services server started by the test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/MainThreadQueue.h"
#include "platform/services/GameServices.h"
#include "platform/services/RemoteGameServices.h"
#include "progression/UserProfileManager.h"
#include "support/Frames.h"
#include "support/ServicesServer.h"
#include "support/TempFolder.h"

using namespace zorvik;
using zorvik::test::TempFolder;

namespace {

// Kept at namespace scope because the handlers are plain functions, and removing them later needs
// the same function again. SetUp zeroes both counts for each test.
int scoresRaised = 0, profilesRaised = 0;
void CountScores() { ++scoresRaised; }
void CountProfiles() { ++profilesRaised; }

// Gives each test its own data folder, engine and manager. A test writes a board or selects a
// server, calls Request, and then reads the profiles from the manager.
class UserProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the engine and the manager exist, so that they start with this test's folder
        // as the data path.
        Application::SetPersistentDataPath(dir.str());
        engine = std::make_unique<Engine>();
        manager = &GameObject::Create("UserProfileManager").AddComponent<UserProfileManager>();
        scoresRaised = profilesRaised = 0;
        UserProfileManager::OnRecvLoadScores.Add(&CountScores);
        UserProfileManager::OnRecvUserProfiles.Add(&CountProfiles);
    }
    void TearDown() override {
        // The services finish their work before they are dropped, and the handlers go before the
        // engine does. The queue is cleared last, so that nothing posted meanwhile runs in the
        // next test.
        GameServices::Current().WaitForIdle();
        GameServices::Use(nullptr);
        UserProfileManager::OnRecvLoadScores.Remove(&CountScores);
        UserProfileManager::OnRecvUserProfiles.Remove(&CountProfiles);
        engine.reset();
        MainThreadQueue::Clear();
    }
    // This device's profile and board: `entries` are (id, name, score).
    void WriteLocalBoard(std::initializer_list<std::tuple<const char*, const char*, int>> entries) {
        // The stream is a temporary, so the file is closed and complete at the end of the
        // statement.
        std::ofstream(dir.path() / "profile.txt") << "me Me\n";
        std::string list;
        // An entry becomes {"id":"p2","name":"Second","score":50}, with a comma before all but the
        // first. Text is not escaped, so ids and names must hold no quotes or backslashes. No
        // entries give an empty ranking array.
        for (auto [id, name, score] : entries)
            list += std::string(list.empty() ? "" : ",") + R"({"id":")" + id + R"(","name":")" + name +
                    R"(","score":)" + std::to_string(score) + "}";
        std::ofstream(dir.path() / "leaderboards.json") << R"({"ranking":[)" << list << "]}";
    }
    // A real server signs in with a slow hash first, which a busy machine stretches
    // well past the few hundred frames the on-disk board needs.
    bool Request(int rank, int maxFrames = 600) {
        // Waiting for the count to rise above its earlier value lets a test make several requests.
        // The result is false if the profiles do not come within maxFrames.
        const int before = profilesRaised;
        manager->RequestRankingScore(rank);
        return test::RunFramesUntil(*engine, [&] { return profilesRaised > before; }, maxFrames);
    }

    // Declared first and so destroyed last, after the engine. The manager pointer does not own its
    // object.
    TempFolder dir;
    std::unique_ptr<Engine> engine;
    UserProfileManager* manager = nullptr;
};

TEST(ProfilePositionTest, AScoreStandsAheadMineOrBehindOnlyNextToMyRank) {
    struct Case {
        long long rank;
        ProfilePosition pos;
    };
    // With my rank at 5, only 4 and 6 are neighbours. Ranks 3 and 7 are two places away and give
    // None.
    for (Case c : {Case{4, ProfilePosition::Ahead}, Case{5, ProfilePosition::Mine}, Case{6, ProfilePosition::Behind},
                   Case{3, ProfilePosition::None}, Case{7, ProfilePosition::None}})
        EXPECT_EQ(UserProfileManager::PositionOf(c.rank, 5), c.pos) << c.rank;
}

TEST_F(UserProfileTest, TheTopPlayerHasNoOneAheadAndTheOneBehindHasANameAndAvatar) {
    WriteLocalBoard({{"me", "Me", 90}, {"p2", "Second", 50}, {"p3", "Third", 10}});
    ASSERT_TRUE(Request(1));
    EXPECT_EQ(scoresRaised, 1);
    EXPECT_EQ(manager->MyRank, 1);
    // The board has three scores, but Third is two ranks below the top, so only my own profile and
    // the one behind are kept.
    ASSERT_EQ(manager->userProfiles.size(), 2u);
    EXPECT_EQ(manager->userProfiles[0].pos, ProfilePosition::Mine);
    EXPECT_EQ(manager->userProfiles[1].pos, ProfilePosition::Behind);
    EXPECT_EQ(manager->userProfiles[1].UserName, "Second");
    EXPECT_EQ(manager->GetAvatarImage(ProfilePosition::Ahead), nullptr);
    ASSERT_NE(manager->GetAvatarImage(ProfilePosition::Behind), nullptr);
    // Pixels are compared because the expected picture is made again from the name and may be
    // another object.
    EXPECT_EQ(manager->GetAvatarImage(ProfilePosition::Behind)->pixels(), AvatarTexture("Second")->pixels());
    EXPECT_NE(UserProfileManager::FindUser(manager->userProfiles, "p2"), nullptr);
    // The lookup tells upper from lower case.
    EXPECT_EQ(UserProfileManager::FindUser(manager->userProfiles, "P2"), nullptr);
}

// Profiles are not merged by id. Positions follow the requested rank, so with rank 2 the second p1
// score is Mine although its id is not that of this device.
TEST_F(UserProfileTest, TwoScoresOfOneUserGiveTwoProfiles) {
    WriteLocalBoard({{"p1", "Twice", 90}, {"p1", "Twice", 80}, {"me", "Me", 10}});
    ASSERT_TRUE(Request(2));
    ASSERT_EQ(manager->userProfiles.size(), 3u);
    EXPECT_EQ(manager->userProfiles[0].ID, "p1");
    EXPECT_EQ(manager->userProfiles[1].ID, "p1");
    EXPECT_EQ(manager->userProfiles[0].pos, ProfilePosition::Ahead);
    EXPECT_EQ(manager->userProfiles[1].pos, ProfilePosition::Mine);
}

// The scores event is not raised for an empty board. The profiles event still is, and that is what
// ends the wait in Request.
TEST_F(UserProfileTest, NoScoresStillEndTheWaitWithAnEmptyList) {
    WriteLocalBoard({});
    ASSERT_TRUE(Request(3));
    EXPECT_EQ(scoresRaised, 0);
    EXPECT_TRUE(manager->userProfiles.empty());
}

TEST_F(UserProfileTest, NeighboursComeFromASharedServer) {
    TempFolder serverDir;
    test::ServicesServer server(serverDir.str());
    int done = 0;
    for (auto [name, score] : {std::pair{"Ann", 30}, std::pair{"Bob", 20}, std::pair{"Cid", 10}}) {
        RemoteGameServices player(server.url(), name, std::string(name) + "-secret-0123456789");
        // Only a submission with an empty error text adds 1, so reaching 3 means that all three
        // scores were accepted.
        player.SubmitScore("ranking", score, [&](const std::string& e, auto) { done += e.empty(); });
        // Lets the submission finish before this player object is destroyed at the end of the
        // pass.
        player.WaitForIdle();
    }
    test::RunFramesUntil(*engine, [&] { return done == 3; }, 10000);
    ASSERT_EQ(done, 3);
    // Uses the same name and secret as the player who submitted 20, which is rank 2 between 30 and
    // 10.
    GameServices::Use(std::make_unique<RemoteGameServices>(server.url(), "Bob", "Bob-secret-0123456789"));
    ASSERT_TRUE(Request(2, 10000));
    ASSERT_EQ(manager->userProfiles.size(), 3u);
    EXPECT_EQ(manager->userProfiles[0].UserName, "Ann");
    EXPECT_EQ(manager->userProfiles[0].pos, ProfilePosition::Ahead);
    EXPECT_EQ(manager->userProfiles[2].UserName, "Cid");
    EXPECT_EQ(manager->userProfiles[2].pos, ProfilePosition::Behind);
    EXPECT_NE(manager->GetAvatarImage(ProfilePosition::Ahead), nullptr);
    GameServices::Use(nullptr);  // closes its connection before the server stops
}

}  // namespace
