#pragma once
// The services store in one SQLite database file (WAL journal, a synchronous
// commit before any change is acknowledged). One writer thread commits the
// changes of concurrent requests together, so many submissions share one disk
// flush; readers use their own connections and never wait for the writer, and
// the journal is copied into the database by a thread of its own. Statements are
// prepared once per connection. The rank of a score comes from a RankIndex per
// board kept in step with commits.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/RankIndex.h"
#include "server/ServicesStore.h"
#include "server/StatementCache.h"

struct sqlite3;

namespace SQLite {
class Database;
}

namespace zorvik::server {

class SqliteServicesStore final : public ServicesStore {
public:
    // Opens (or makes) "services.db" in `folder`. Throws std::runtime_error with a
    // readable message when the database cannot be opened.
    explicit SqliteServicesStore(const std::string& folder);
    ~SqliteServicesStore() override;

    std::optional<AccountSecret> FindAccount(const std::string& name) override;
    std::optional<Account> CreateAccount(const std::string& name, const std::string& secretHash) override;
    void AddSession(const std::string& tokenHash, AccountId account, std::int64_t expiresAt) override;
    std::optional<Account> SessionAccount(const std::string& tokenHash, std::int64_t now) override;
    std::vector<Account> Accounts(const std::vector<AccountId>& ids) override;

    RankedScore SubmitScore(const std::string& board, AccountId account, long long score) override;
    std::optional<RankedScore> PlayerScore(const std::string& board, AccountId account) override;
    std::vector<RankedScore> ScoresAt(const std::string& board, long long first, long long last) override;
    long long ScoreCount(const std::string& board) override;

    SavedGameRecord ReadSavedGame(AccountId account, const std::string& name) override;
    SavedGameWrite WriteSavedGame(AccountId account, const std::string& name, long long baseVersion,
                                  const std::string& data) override;
    void DeleteSavedGame(AccountId account, const std::string& name) override;

    std::vector<AchievementRecord> Achievements(AccountId account) override;
    std::vector<AchievementRecord> MergeAchievements(AccountId account, const std::vector<AchievementRecord>& reported,
                                                     std::size_t maxKeys) override;

    std::uint64_t SizeOnDisk() override;

    // Bulk load for benchmarks and imports: many best scores in one transaction.
    struct BulkScore {
        AccountId account;
        long long score;
    };
    void BulkInsertScores(const std::string& board, const std::vector<BulkScore>& scores);
    // Makes accounts "<prefix><n>" for n in [0, count) with one shared secret hash; returns their ids.
    std::vector<AccountId> BulkCreateAccounts(const std::string& prefix, int count, const std::string& secretHash);

private:
    // A change run by the writer inside a shared transaction; it may leave an
    // index update to apply once the transaction is committed.
    struct IndexChange {
        std::string board;
        AccountId account = 0;
        long long oldScore = -1, oldSeq = 0;  // oldScore -1: the player had none
        long long newScore = -1, newSeq = 0;
    };
    // A connection with its prepared statements.
    struct Connection {
        Connection(const std::string& path, int flags);
        ~Connection();
        std::unique_ptr<SQLite::Database> db;
        StatementCache statements;
    };
    using WriteJob = std::function<void(Connection&, std::vector<IndexChange>&)>;
    void Write(WriteJob job);
    void WriterLoop();
    static int OnWalCommit(void* self, sqlite3* db, const char* name, int pages);
    void CheckpointLoop();

    class ReadLease;
    ReadLease Read();

    RankIndex& IndexOf(const std::string& board);  // callers hold indexMutex_
    long long PlaceOf(const std::string& board, long long score, long long seq);

    std::string path_;
    std::unique_ptr<Connection> writer_;
    long long nextSeq_ = 1;  // writer thread only

    struct Pending;
    std::mutex writeMutex_;
    std::condition_variable writeWake_;
    std::deque<std::shared_ptr<Pending>> writes_;
    bool stopping_ = false;
    std::thread writerThread_;
    std::size_t lastBatch_ = 0;                         // writer thread only
    std::chrono::steady_clock::duration lastCommit_{};  // writer thread only
    int walPages_ = 0;                                  // writer thread only: the journal's length in pages

    std::unique_ptr<Connection> checkpointer_;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool checkpointDue_ = false;
    bool checkpointStopping_ = false;
    std::mutex checkpointRun_;  // held by whoever copies the journal: one checkpoint at a time
    std::thread checkpointThread_;

    std::mutex readMutex_;
    std::condition_variable readFree_;
    std::vector<std::unique_ptr<Connection>> readers_;

    std::shared_mutex indexMutex_;
    std::map<std::string, std::unique_ptr<RankIndex>> indexes_;
};

}  // namespace zorvik::server
