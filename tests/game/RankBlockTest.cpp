// The game-over screen's rank block, filled from the on-disk services and from
// a services server started by the test.

#include <gtest/gtest.h>

#include "MainSceneFixture.h"
#include "platform/kit/ScoreReporter.h"
#include "platform/services/GameServices.h"
#include "platform/services/RemoteGameServices.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "progression/UserProfileManager.h"
#include "ui/UIManager.h"
#include "ui/screens/GameOverScreen.h"
#include "ui/screens/RankBlock.h"
#include "support/ServicesServer.h"
#include "support/TempFolder.h"

using namespace zorvik;
using namespace zorvik::test;

namespace {

// Drives the rank block of a real game-over screen through whole runs and checks the rank line,
// the medals and the neighbours it ends up showing. A run goes from sign-in to a score to the game
// over, and frames are then pumped until the block has its answers. One test skips the services
// and hands results straight to the block, while another installs a remote client and gives it two
// rivals on a local server. The installed services are global state, so they must be dropped
// before the scene and the server go away.
class RankScreen : public MainScene {
protected:
    void TearDown() override {
        // A failed ASSERT leaves a test body early, so the reset at the end of the shared-server
        // test cannot be relied on alone.
        GameServices::Use(nullptr);
        MainScene::TearDown();
    }
    RankBlock& block() { return *game().uiManager->gameOverScreen->rankBlock; }
    template <class F>
    bool FramesUntil(F done, int limit = 600) {
        // Pending service work is drained before each frame, so that frame can act on the answers.
        // The condition is checked only after a frame, so at least one always runs, and the limit
        // counts frames, not seconds.
        for (int i = 0; i < limit; ++i) {
            GameServices::Current().WaitForIdle();
            SavedGameClient::Instance().WaitForIdle();
            Frame();
            if (done()) return true;
        }
        return false;
    }
    // A run that scores `points`, then the game-over screen with its rank line.
    void GameOverWith(int points) {
        // A failed ASSERT returns from this helper only; the calling test carries on with its own
        // checks.
        ASSERT_TRUE(FramesUntil([] { return ScoreReporter::Instance()->IsSignedIn(); }));
        StartRun();
        ScoreManager::Instance()->AddScore(points);
        game().GameOver();
        ASSERT_TRUE(FramesUntil([] { return Shown("MenuButtons") && Shown("MyRank"); }));
    }
    static std::string RankLine(int rank) {
        return "My ranking is <size=32><color=#EC0C82FF>" + std::to_string(rank) + "</color></size> th";
    }
    std::vector<bool> MedalsLit() {
        std::vector<bool> lit;
        for (const Ref<Image>& medal : block().placeImgs) lit.push_back(medal->enabled());
        return lit;
    }
};

}  // namespace

TEST_F(RankScreen, AloneOnThisDeviceThePlayerIsFirstWithTheGoldMedalAndNoNeighbours) {
    GameOverWith(7);
    EXPECT_EQ(TextOf("MyRank"), RankLine(1));
    EXPECT_TRUE(Shown("BestPlayer"));
    EXPECT_EQ(MedalsLit(), (std::vector<bool>{true, false, false}));
    // The profile manager keeps its own copy of the rank, awaited separately from the text on
    // screen.
    ASSERT_TRUE(FramesUntil([&] { return UserProfileManager::Instance()->MyRank == 1; }));
    // The neighbours' places show their waiting look until the (empty) profiles
    // arrive, which a loaded machine may take a while to deliver.
    FramesUntil([&] { return !Shown("AheadOfRankObj") && !Shown("BehindRankObj"); });
    EXPECT_FALSE(Shown("AheadOfRankObj")) << "no one is ahead of the first";
    EXPECT_FALSE(Shown("BehindRankObj")) << "no one else plays on this device";
}

TEST_F(RankScreen, TheMedalFollowsThePlaceAndAMissingScoreHidesTheLine) {
    GameOverWith(3);
    struct Case {
        long long rank;
        bool medal;
        std::vector<bool> lit;
    };
    // Rank 2 lights the second image and rank 3 the third. Rank 4 hides the medal holder, so its
    // list is not compared.
    for (const Case& c : {Case{2, true, {false, true, false}}, Case{3, true, {false, false, true}},
                          Case{4, false, {false, false, true}}}) {
        block().OnMyScoreLoaded("ranking", LeaderboardScore{c.rank, "id", "Me", 10});
        EXPECT_EQ(Shown("BestPlayer"), c.medal) << c.rank;
        if (c.medal) {
            EXPECT_EQ(MedalsLit(), c.lit) << c.rank;
        }
    }
    block().OnMyScoreLoaded("ranking", std::nullopt);
    EXPECT_FALSE(Shown("MyRank"));
}

TEST_F(RankScreen, ASharedServerShowsThePlayersAheadAndBehindWithTheirAvatars) {
    TempFolder serverDir;
    // Declared after the folder, so it is destroyed before the folder it works in.
    ServicesServer server(serverDir.str());
    int submitted = 0;
    for (auto [name, score] : {std::pair{"Ann", 500}, std::pair{"Cid", 2}}) {
        RemoteGameServices other(server.url(), name, std::string(name) + "-secret-0123456789");
        // Only a submission with an empty error adds one, so two rejected scores could not pass
        // the wait below.
        other.SubmitScore("ranking", score, [&](const std::string& e, auto) { submitted += e.empty(); });
        other.WaitForIdle();
    }
    ASSERT_TRUE(FramesUntil([&] { return submitted == 2; }));
    GameServices::Use(std::make_unique<RemoteGameServices>(server.url(), "Bob", "Bob-secret-0123456789"));
    ScoreReporter::Instance()->SignIn();
    // The sign-in opens and reads the cloud copy over the network: let it finish first.
    ASSERT_TRUE(FramesUntil([] {
        const SavedGameManager* store = SavedGameManager::Instance();
        return !ScoreReporter::Instance()->IsSigningIn() && ScoreReporter::Instance()->IsSignedIn() &&
               !Shown("WaitSaveGameObj") && store->gameOpenResultEndCallback.Count() == 0 &&
               store->gameLoadedResultEndCallback.Count() == 0;
    }));
    // 40 falls between Ann's 500 and Cid's 2, which makes Bob second with one neighbour on each
    // side.
    GameOverWith(40);
    EXPECT_EQ(TextOf("MyRank"), RankLine(2));
    ASSERT_TRUE(FramesUntil([] { return Shown("AheadRankUserName") && Shown("BehindRankUserName"); }));
    EXPECT_EQ(TextOf("AheadRankUserName"), "Ann");
    EXPECT_EQ(TextOf("BehindRankUserName"), "Cid");
    EXPECT_FALSE(Shown("AheadOfWiatRankObj"));
    Frame();
    ASSERT_TRUE(block().AheadAvatar->texture());
    EXPECT_EQ(block().AheadAvatar->texture()->pixels(), AvatarTexture("Ann")->pixels());
    EXPECT_EQ(block().BehindAvatar->texture()->pixels(), AvatarTexture("Cid")->pixels());
    GameServices::Use(nullptr);  // closes its connection before the server stops
}
