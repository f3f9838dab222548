// The services store under concurrent writers: every submission is answered with
// its own best once committed, commits are shared, and the journal is copied
// into the database as it goes instead of growing for ever.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "server/Secrets.h"
#include "server/SqliteServicesStore.h"
#include "support/TempFolder.h"

using namespace zorvik::server;
using zorvik::test::TempFolder;

namespace {

TEST(ServicesStoreTest, ConcurrentSubmissionsAreEachAnsweredAndTheJournalStaysBounded) {
    TempFolder dir;
    constexpr int kThreads = 16, kAccountsPerThread = 125, kRounds = 5;
    std::vector<AccountId> ids;
    std::atomic<int> wrong = 0;
    {
        SqliteServicesStore store(dir.str());
        ids = store.BulkCreateAccounts("player", kThreads * kAccountsPerThread, "not-a-real-hash");
        std::vector<std::thread> writers;
        for (int t = 0; t < kThreads; ++t)
            writers.emplace_back([&, t] {
                for (int round = 0; round < kRounds; ++round)
                    for (int i = 0; i < kAccountsPerThread; ++i) {
                        const AccountId account = ids[static_cast<std::size_t>(t * kAccountsPerThread + i)];
                        // Each round betters the last, but the last is worse: the best is kept and told.
                        const long long best4 = 1000 + 4 * (t * kAccountsPerThread + i);
                        const long long score = round < kRounds - 1 ? best4 - (kRounds - 2 - round) : 1;
                        const RankedScore best = store.SubmitScore("ranking", account, score);
                        const long long kept = round < kRounds - 1 ? score : best4;
                        if (best.score != kept || best.accountId != account || best.name.empty() || best.rank < 1 ||
                            best.rank > kThreads * kAccountsPerThread)
                            ++wrong;
                    }
            });
        for (auto& w : writers) w.join();
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(store.ScoreCount("ranking"), kThreads * kAccountsPerThread);
        // Thousands of commits, each touching pages all over the board: without
        // checkpoints the journal would hold every one of them.
        std::error_code ec;
        const auto journal = std::filesystem::file_size(dir.path() / "services.db-wal", ec);
        ASSERT_FALSE(ec);
        EXPECT_LT(journal, 16u * 1024u * 1024u);
    }
    // What was answered is what a restarted store serves, place for place.
    SqliteServicesStore again(dir.str());
    const auto top = again.ScoresAt("ranking", 1, 3);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].score, 1000 + 4 * (kThreads * kAccountsPerThread - 1));
    EXPECT_EQ(top[2].rank, 3);
    const auto last = again.PlayerScore("ranking", ids.front());
    ASSERT_TRUE(last);
    EXPECT_EQ(last->score, 1000);
    EXPECT_EQ(last->rank, kThreads * kAccountsPerThread);
}

}  // namespace
