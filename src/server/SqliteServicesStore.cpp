/*
 * Keeps accounts, sessions, scores, saved games and achievements in one SQLite database, with a
 * small pool of read-only connections for queries and a single thread for changes. A method that
 * changes data passes a job to Write, which queues it and blocks until WriterLoop has committed
 * the batch holding it. Places on a board come from rank indexes in memory, filled from the scores
 * table when the store opens and afterwards changed only once a commit has succeeded. A further
 * thread copies the journal into the database as it grows. Closing drains the queued writes first
 * and then stops the checkpoint thread.
 */
#include "server/SqliteServicesStore.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <future>
#include <stdexcept>

namespace zorvik::server {
namespace fs = std::filesystem;

namespace {

// Also the number of queries that can run at once: a ninth thread waits in Read until a lease
// ends.
constexpr int kReaders = 8;  // read connections shared by the request threads
// Changes beyond this stay queued, in order, for the next round of WriterLoop.
constexpr std::size_t kMaxBatch = 512;   // changes committed together at most
// The longest the writer waits for the callers of its last batch to bring their
// next change: a fraction of a commit, and only when that saves one.
constexpr auto kMaxGather = std::chrono::milliseconds(2);
// WAL pages after which the journal is copied into the database, off the writer's path.
constexpr int kCheckpointPages = 1000;
// Applied per account by AddSession, so signing in on a ninth machine ends the session that
// expires soonest.
constexpr int kSessionsKept = 8;         // newest sign-ins kept per account

// Wall-clock time rather than a steady clock, because the values are stored and compared again
// after a restart.
std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Run at every start, so each statement has to leave an existing table alone. NOCASE on the name
// makes both the unique rule and lookups by name ignore ASCII case. In scores, seq grows with each
// accepted score and breaks ties in favour of the lower one; scores_by_place has the same order as
// the query that fills the rank indexes. An account id is the rowid, which is why
// getLastInsertRowid returns it.
const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts(
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE COLLATE NOCASE,
  secret_hash TEXT NOT NULL,
  created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS sessions(
  token_hash TEXT PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  expires_at INTEGER NOT NULL) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS sessions_by_account ON sessions(account_id, expires_at);
CREATE TABLE IF NOT EXISTS scores(
  board TEXT NOT NULL,
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  score INTEGER NOT NULL,
  seq INTEGER NOT NULL,
  PRIMARY KEY(board, account_id)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS scores_by_place ON scores(board, score DESC, seq);
CREATE TABLE IF NOT EXISTS saved_games(
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  name TEXT NOT NULL,
  version INTEGER NOT NULL,
  data BLOB NOT NULL,
  updated_at INTEGER NOT NULL,
  PRIMARY KEY(account_id, name)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS achievements(
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  key TEXT NOT NULL,
  progress REAL NOT NULL,
  achieved INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  PRIMARY KEY(account_id, key)) WITHOUT ROWID;
)sql";

}  // namespace

// One queued change and the promise its caller waits on. It is held by shared_ptr on both sides,
// because the caller may wake and return while the writer is still inside set_value.
struct SqliteServicesStore::Pending {
    WriteJob job;
    std::promise<void> done;
};

// The statements are built on the open database, so db has to be initialised before them, which
// depends on the order the members are declared in.
SqliteServicesStore::Connection::Connection(const std::string& path, int flags)
    : db(std::make_unique<SQLite::Database>(path, flags)), statements(*db) {
    // Wait up to five seconds for a lock held by another connection before failing as busy.
    db->setBusyTimeout(5000);
}

SqliteServicesStore::Connection::~Connection() = default;

// Lends one read connection to the holder and puts it back in the pool when it goes out of scope,
// also when a query throws. Callers declare the lease before their statements, so the statements
// are destroyed before another thread can get the connection.
class SqliteServicesStore::ReadLease {
public:
    ReadLease(SqliteServicesStore& store, std::unique_ptr<Connection> c) : store_(store), c_(std::move(c)) {}
    // Leaves the other lease empty, so that its destructor does not return the same connection
    // twice.
    ReadLease(ReadLease&& other) noexcept : store_(other.store_), c_(std::move(other.c_)) {}
    ~ReadLease() {
        if (!c_) return;
        std::lock_guard lock(store_.readMutex_);
        store_.readers_.push_back(std::move(c_));
        // One connection came back, so one waiting thread is enough to wake.
        store_.readFree_.notify_one();
    }
    Connection* operator->() { return c_.get(); }

private:
    SqliteServicesStore& store_;
    std::unique_ptr<Connection> c_;
};

// Opens the writer first, since it creates the file, the journal mode and the tables that the
// read-only connections rely on. The indexes are filled here without a lock because no other
// thread exists yet.
SqliteServicesStore::SqliteServicesStore(const std::string& folder) {
    std::error_code ec;
    // A failure is not reported here: if the folder cannot be used, opening the database below
    // throws with the path in its message.
    fs::create_directories(folder, ec);
    path_ = (fs::path(folder) / "services.db").string();
    try {
        writer_ = std::make_unique<Connection>(path_, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        SQLite::Database& db = *writer_->db;
        db.exec("PRAGMA journal_mode=WAL");
        // FULL: a commit is on disk before the request that made it is answered.
        db.exec("PRAGMA synchronous=FULL");
        // SQLite sets this per connection. With it, a score, session, saved game or achievement
        // for an unknown account makes the insert throw.
        db.exec("PRAGMA foreign_keys=ON");
        db.exec(kSchema);
        // Checkpoints run on their own connection and thread (see CheckpointLoop), so a
        // commit never waits for the journal to be copied into the database.
        sqlite3_wal_hook(db.getHandle(), &SqliteServicesStore::OnWalCommit, this);
        // Continue above the highest stored number, so that new scores rank behind older equal
        // ones after a restart: with 41 stored, the next is 42. COALESCE gives 0 for an empty
        // table.
        SQLite::Statement seq(db, "SELECT COALESCE(MAX(seq), 0) FROM scores");
        if (seq.executeStep()) nextSeq_ = seq.getColumn(0).getInt64() + 1;
        // In place order, so each run of ties is appended in arrival order.
        SQLite::Statement all(db, "SELECT board, score, seq, account_id FROM scores "
                                  "ORDER BY board, score DESC, seq");
        std::string board;
        RankIndex* index = nullptr;
        while (all.executeStep()) {
            // Rows arrive grouped by board, so the index is looked up only when the board changes.
            if (!index || board != all.getColumn(0).getText()) {
                board = all.getColumn(0).getString();
                index = &IndexOf(board);
            }
            index->Insert(all.getColumn(1).getInt64(), all.getColumn(2).getInt64(), all.getColumn(3).getInt64());
        }
        for (int i = 0; i < kReaders; ++i)
            readers_.push_back(std::make_unique<Connection>(path_, SQLite::OPEN_READONLY));
        checkpointer_ = std::make_unique<Connection>(path_, SQLite::OPEN_READWRITE);
        // The checkpoint syncs the journal before it copies and the database after.
        checkpointer_->db->exec("PRAGMA synchronous=FULL");
    } catch (const std::exception& e) {
        throw std::runtime_error("cannot open the database " + path_ + ": " + e.what());
    }
    // The threads start last, when the connections and indexes they use are ready.
    checkpointThread_ = std::thread([this] { CheckpointLoop(); });
    writerThread_ = std::thread([this] { WriterLoop(); });
}

// Stops the writer before the checkpoint thread, as the commits that drain the queue may still
// signal the latter. Once stopping_ is set, Write refuses new changes, while those already queued
// are still committed and answered.
SqliteServicesStore::~SqliteServicesStore() {
    {
        std::lock_guard lock(writeMutex_);
        stopping_ = true;
    }
    writeWake_.notify_all();
    if (writerThread_.joinable()) writerThread_.join();
    {
        std::lock_guard lock(checkpointMutex_);
        checkpointStopping_ = true;
    }
    checkpointWake_.notify_all();
    if (checkpointThread_.joinable()) checkpointThread_.join();
}

// Called by SQLite on the writer thread after each commit, with the pages now in the journal.
int SqliteServicesStore::OnWalCommit(void* self, sqlite3*, const char*, int pages) {
    auto* store = static_cast<SqliteServicesStore*>(self);
    store->walPages_ = pages;
    if (pages < kCheckpointPages) return SQLITE_OK;
    {
        std::lock_guard lock(store->checkpointMutex_);
        store->checkpointDue_ = true;
    }
    store->checkpointWake_.notify_one();
    return SQLITE_OK;
}

// Copies the journal into the database when it has grown. Passive: it never blocks
// the writer or a reader, and what it cannot copy yet waits for the next round. The
// journal is what makes a commit durable, so nothing acknowledged depends on this.
void SqliteServicesStore::CheckpointLoop() {
    std::unique_lock lock(checkpointMutex_);
    for (;;) {
        checkpointWake_.wait(lock, [this] { return checkpointStopping_ || checkpointDue_; });
        if (checkpointStopping_) return;
        // Cleared before the copy starts: a commit that lands during the copy sets it again and
        // gets another round.
        checkpointDue_ = false;
        // Released for the copy, since OnWalCommit takes this mutex on the writer thread and would
        // otherwise hold up a commit for as long as the copy lasts.
        lock.unlock();
        {
            // A separate mutex keeps this round and the writer's own checkpoint from overlapping.
            std::lock_guard run(checkpointRun_);
            sqlite3_wal_checkpoint_v2(checkpointer_->db->getHandle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                      nullptr);
        }
        lock.lock();
    }
}

// Blocks until a connection is free. A thread must not ask for a second lease while it holds one:
// if all the connections were held by threads doing so, none would ever come back.
SqliteServicesStore::ReadLease SqliteServicesStore::Read() {
    std::unique_lock lock(readMutex_);
    readFree_.wait(lock, [this] { return !readers_.empty(); });
    auto c = std::move(readers_.back());
    readers_.pop_back();
    return ReadLease(*this, std::move(c));
}

// Runs the job on the writer thread and returns once it is committed. As the caller is blocked
// meanwhile, a job may capture the caller's locals by reference. A job must not call Write itself,
// because the writer would then wait for its own answer. When this throws, nothing of the job was
// kept, so values it left in captured variables must not be used.
void SqliteServicesStore::Write(WriteJob job) {
    auto pending = std::make_shared<Pending>();
    pending->job = std::move(job);
    auto done = pending->done.get_future();
    {
        std::lock_guard lock(writeMutex_);
        if (stopping_) throw std::runtime_error("the store is closing");
        writes_.push_back(pending);
    }
    writeWake_.notify_one();
    done.get();  // rethrows what the job or the commit threw
}

// Takes every change waiting, runs each in its own savepoint of one transaction,
// commits once, and only then updates the rank indexes and answers the callers.
void SqliteServicesStore::WriterLoop() {
    for (;;) {
        std::vector<std::shared_ptr<Pending>> batch;
        {
            std::unique_lock lock(writeMutex_);
            writeWake_.wait(lock, [this] { return stopping_ || !writes_.empty(); });
            if (writes_.empty()) return;  // stopping, and nothing left
            // The callers answered by the last commit are most likely on their way
            // back: waiting a little for them costs less than the commit it saves.
            if (writes_.size() < lastBatch_) {
                const auto wait = std::min<std::chrono::steady_clock::duration>(kMaxGather, lastCommit_ / 2);
                writeWake_.wait_for(lock, wait, [this] { return stopping_ || writes_.size() >= lastBatch_; });
            }
            while (!writes_.empty() && batch.size() < kMaxBatch) {
                batch.push_back(std::move(writes_.front()));
                writes_.pop_front();
            }
        }
        lastBatch_ = batch.size();
        const auto started = std::chrono::steady_clock::now();
        std::vector<std::exception_ptr> errors(batch.size());
        std::vector<IndexChange> changes;
        Connection& c = *writer_;
        try {
            // IMMEDIATE takes the write lock at the start, so a job that reads before it writes
            // cannot fail halfway for want of it. Leaving the block without a commit rolls
            // everything back.
            SQLite::Transaction transaction(*c.db, SQLite::TransactionBehavior::IMMEDIATE);
            for (std::size_t i = 0; i < batch.size(); ++i) {
                // Remembers how many index changes came from earlier jobs. If there were 3 and
                // this job adds 2 before it throws, the list is cut back to 3, in step with the
                // savepoint.
                const std::size_t kept = changes.size();
                c.statements.Prepare("SAVEPOINT change")->exec();
                try {
                    batch[i]->job(c, changes);
                    c.statements.Prepare("RELEASE change")->exec();
                } catch (...) {
                    errors[i] = std::current_exception();
                    changes.resize(kept);
                    // ROLLBACK TO undoes the job but leaves the savepoint open, so it still has to
                    // be released before the next job opens one of the same name.
                    c.statements.Prepare("ROLLBACK TO change")->exec();
                    c.statements.Prepare("RELEASE change")->exec();
                }
            }
            transaction.commit();
            // Covers running the jobs as well as the commit; the next round derives its gathering
            // wait from it.
            lastCommit_ = std::chrono::steady_clock::now() - started;
        } catch (...) {
            auto failed = std::current_exception();
            // The whole batch is lost, so callers whose own job had succeeded are told too. A job
            // that failed by itself keeps its own error.
            for (auto& e : errors)
                if (!e) e = failed;
            // Nothing was committed, so the indexes must stay as they are.
            changes.clear();
        }
        if (!changes.empty()) {
            // Done before the callers are answered, so that SubmitScore finds its own score in the
            // index when it asks for the place.
            std::unique_lock lock(indexMutex_);
            for (const IndexChange& c : changes) {
                RankIndex& index = IndexOf(c.board);
                // An oldScore of -1 means the player had no score on this board, so there is no
                // entry to erase.
                if (c.oldScore >= 0) index.Erase(c.oldScore, c.oldSeq);
                if (c.newScore >= 0) index.Insert(c.newScore, c.newSeq, c.account);
            }
        }
        for (std::size_t i = 0; i < batch.size(); ++i) {
            if (errors[i])
                batch[i]->done.set_exception(errors[i]);
            else
                batch[i]->done.set_value();
        }
        // The checkpoint thread copies while commits go on, so it never quite
        // catches up, and the journal can start again from its beginning only once
        // everything in it is copied: past twice the usual length, the writer copies
        // the rest itself, after its callers are answered and before it commits
        // again. A round of the checkpoint thread under way is waited for, not
        // skipped: on a slow machine one may last for many commits, and the journal
        // would grow for as long.
        if (walPages_ >= 2 * kCheckpointPages) {
            std::lock_guard run(checkpointRun_);
            sqlite3_wal_checkpoint_v2(c.db->getHandle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        }
    }
}

// Creates the index of a board on first use, so it needs indexMutex_ held exclusively once the
// threads run; readers use find instead. The unique_ptr keeps a RankIndex at the same address when
// the map grows.
RankIndex& SqliteServicesStore::IndexOf(const std::string& board) {
    auto& slot = indexes_[board];
    if (!slot) slot = std::make_unique<RankIndex>();
    return *slot;
}

// ---- Accounts and sessions ----

std::optional<AccountSecret> SqliteServicesStore::FindAccount(const std::string& name) {
    auto db = Read();
    auto q = db->statements.Prepare("SELECT id, name, secret_hash FROM accounts WHERE name = ?");
    q->bind(1, name);
    if (!q->executeStep()) return std::nullopt;
    // The name comes back as it was registered, which may differ in case from the one asked for.
    return AccountSecret{{q->getColumn(0).getInt64(), q->getColumn(1).getString()}, q->getColumn(2).getString()};
}

// The insert itself decides whether the name is free, so two sign-ins racing for it cannot both
// win. If "Ann" exists, "ann" conflicts, exec reports 0 rows and the result stays empty.
std::optional<Account> SqliteServicesStore::CreateAccount(const std::string& name, const std::string& secretHash) {
    std::optional<Account> made;
    Write([&](Connection& c, std::vector<IndexChange>&) {
        auto q = c.statements.Prepare("INSERT INTO accounts(name, secret_hash, created_at) VALUES(?, ?, ?) "
                                      "ON CONFLICT(name) DO NOTHING");
        q->bind(1, name);
        q->bind(2, secretHash);
        q->bind(3, static_cast<std::int64_t>(NowSeconds()));
        if (q->exec() == 1) made = Account{c.db->getLastInsertRowid(), name};
    });
    return made;
}

void SqliteServicesStore::AddSession(const std::string& tokenHash, AccountId account, std::int64_t expiresAt) {
    Write([&](Connection& c, std::vector<IndexChange>&) {
        auto add = c.statements.Prepare("INSERT INTO sessions(token_hash, account_id, expires_at) VALUES(?, ?, ?)");
        add->bind(1, tokenHash);
        add->bind(2, static_cast<std::int64_t>(account));
        add->bind(3, static_cast<std::int64_t>(expiresAt));
        add->exec();
        // Runs after the insert and in the same job, so the new session counts among those kept.
        // It removes the account's expired sessions and whatever is not among the kSessionsKept
        // with the latest expiry.
        auto trim = c.statements.Prepare(
            "DELETE FROM sessions WHERE account_id = ?1 AND (expires_at <= ?2 OR token_hash "
            "NOT IN (SELECT token_hash FROM sessions WHERE account_id = ?1 "
            "ORDER BY expires_at DESC LIMIT ?3))");
        trim->bind(1, static_cast<std::int64_t>(account));
        trim->bind(2, static_cast<std::int64_t>(NowSeconds()));
        trim->bind(3, kSessionsKept);
        trim->exec();
    });
}

// A session ends exactly at expires_at: with now equal to it, nothing is found.
std::optional<Account> SqliteServicesStore::SessionAccount(const std::string& tokenHash, std::int64_t now) {
    auto db = Read();
    auto q = db->statements.Prepare("SELECT a.id, a.name FROM sessions s JOIN accounts a ON a.id = s.account_id "
                                    "WHERE s.token_hash = ? AND s.expires_at > ?");
    q->bind(1, tokenHash);
    q->bind(2, static_cast<std::int64_t>(now));
    if (!q->executeStep()) return std::nullopt;
    return Account{q->getColumn(0).getInt64(), q->getColumn(1).getString()};
}

// Follows the order of the ids given. An unknown id is skipped, so the result can be shorter than
// the list, and a repeated id appears again.
std::vector<Account> SqliteServicesStore::Accounts(const std::vector<AccountId>& ids) {
    std::vector<Account> out;
    auto db = Read();
    auto q = db->statements.Prepare("SELECT id, name FROM accounts WHERE id = ?");
    for (AccountId id : ids) {
        q->bind(1, static_cast<std::int64_t>(id));
        if (q->executeStep()) out.push_back({q->getColumn(0).getInt64(), q->getColumn(1).getString()});
        // A statement that has been stepped must be reset before it can be bound again.
        q->reset();
    }
    return out;
}

// ---- Scores ----

long long SqliteServicesStore::PlaceOf(const std::string& board, long long score, long long seq) {
    std::shared_lock lock(indexMutex_);
    auto it = indexes_.find(board);
    return it == indexes_.end() ? 1 : it->second->PlaceOf(score, seq);
}

// The kept best and the name come from the write itself, and the place from the
// index once the commit is in it: an answer costs no second trip to the database.
RankedScore SqliteServicesStore::SubmitScore(const std::string& board, AccountId account, long long score) {
    RankedScore best{0, account, {}, score};
    long long bestSeq = 0;
    Write([&](Connection& c, std::vector<IndexChange>& changes) {
        // The LEFT JOIN yields the name even when the player has no score on this board yet, with
        // NULL in the score columns.
        auto old = c.statements.Prepare("SELECT a.name, s.score, s.seq FROM accounts a LEFT JOIN scores s "
                                        "ON s.board = ?1 AND s.account_id = a.id WHERE a.id = ?2");
        old->bind(1, board);
        old->bind(2, static_cast<std::int64_t>(account));
        const bool known = old->executeStep();
        const bool had = known && !old->getColumn(1).isNull();
        if (known) best.name = old->getColumn(0).getString();
        const long long previous = had ? old->getColumn(1).getInt64() : -1;
        const long long previousSeq = had ? old->getColumn(2).getInt64() : 0;
        // An equal score changes nothing either, so the player keeps the older seq and with it the
        // place among ties. With 120 stored, submitting 100 or 120 returns 120 and leaves the
        // index alone, while 150 replaces the row and takes a new seq.
        if (had && previous >= score) {  // the board keeps the best
            best.score = previous;
            bestSeq = previousSeq;
            return;
        }
        // Needs no lock, because jobs run only on the writer thread. A job that is rolled back
        // leaves a gap, which does no harm as only the order counts.
        const long long seq = nextSeq_++;
        auto put = c.statements.Prepare("INSERT INTO scores(board, account_id, score, seq) VALUES(?, ?, ?, ?) "
                                        "ON CONFLICT(board, account_id) DO UPDATE SET score = excluded.score, "
                                        "seq = excluded.seq");
        put->bind(1, board);
        put->bind(2, static_cast<std::int64_t>(account));
        put->bind(3, static_cast<std::int64_t>(score));
        put->bind(4, static_cast<std::int64_t>(seq));
        put->exec();
        changes.push_back({board, account, previous, previousSeq, score, seq});
        best.score = score;
        bestSeq = seq;
    });
    best.rank = PlaceOf(board, best.score, bestSeq);
    return best;
}

std::optional<RankedScore> SqliteServicesStore::PlayerScore(const std::string& board, AccountId account) {
    auto db = Read();
    auto q = db->statements.Prepare(
        "SELECT s.score, s.seq, a.name FROM scores s JOIN accounts a ON a.id = s.account_id "
        "WHERE s.board = ? AND s.account_id = ?");
    q->bind(1, board);
    q->bind(2, static_cast<std::int64_t>(account));
    if (!q->executeStep()) return std::nullopt;
    const long long score = q->getColumn(0).getInt64();
    const long long seq = q->getColumn(1).getInt64();
    std::string name = q->getColumn(2).getString();
    // The row gives score and seq, and the index turns the pair into a place without counting
    // rows.
    return RankedScore{PlaceOf(board, score, seq), account, std::move(name), score};
}

std::vector<RankedScore> SqliteServicesStore::ScoresAt(const std::string& board, long long first, long long last) {
    std::vector<RankedScore> out;
    {
        std::shared_lock lock(indexMutex_);
        auto it = indexes_.find(board);
        if (it == indexes_.end()) return {};
        const RankIndex& index = *it->second;
        // The range is cut to the places that exist: -3 to 5 on a board of 3 scores gives 1 to 3,
        // and a range past the end gives nothing.
        for (long long place = std::max(first, 1LL); place <= std::min(last, index.total()); ++place)
            if (const auto entry = index.At(place)) out.push_back({place, entry->account, {}, entry->score});
    }
    auto db = Read();
    auto q = db->statements.Prepare("SELECT name FROM accounts WHERE id = ?");
    for (RankedScore& s : out) {
        q->bind(1, static_cast<std::int64_t>(s.accountId));
        if (q->executeStep()) s.name = q->getColumn(0).getString();
        q->reset();
    }
    return out;
}

long long SqliteServicesStore::ScoreCount(const std::string& board) {
    std::shared_lock lock(indexMutex_);
    auto it = indexes_.find(board);
    return it == indexes_.end() ? 0 : it->second->total();
}

// ---- Saved games ----

SavedGameRecord SqliteServicesStore::ReadSavedGame(AccountId account, const std::string& name) {
    auto db = Read();
    auto q = db->statements.Prepare("SELECT version, data FROM saved_games WHERE account_id = ? AND name = ?");
    q->bind(1, static_cast<std::int64_t>(account));
    q->bind(2, name);
    if (!q->executeStep()) return {};
    const SQLite::Column data = q->getColumn(1);
    // The length is passed explicitly, so data with zero bytes in it comes back whole.
    return {q->getColumn(0).getInt64(),
            std::string(static_cast<const char*>(data.getBlob()), static_cast<std::size_t>(data.getBytes()))};
}

// Checking the version and writing happen in one job, so no other write can come between. With
// version 3 stored and two writers who both read 3, the first stores 4 and the second gets a
// conflict with version 4, its data not stored.
SavedGameWrite SqliteServicesStore::WriteSavedGame(AccountId account, const std::string& name, long long baseVersion,
                                                   const std::string& data) {
    SavedGameWrite result;
    Write([&](Connection& c, std::vector<IndexChange>&) {
        auto cur = c.statements.Prepare("SELECT version FROM saved_games WHERE account_id = ? AND name = ?");
        cur->bind(1, static_cast<std::int64_t>(account));
        cur->bind(2, name);
        // No row counts as version 0, so a first write must name 0 as its base, and so must one
        // after a delete; the numbering then starts again at 1.
        const long long current = cur->executeStep() ? cur->getColumn(0).getInt64() : 0;
        if (current != baseVersion) {
            result = {true, current};
            return;
        }
        auto put = c.statements.Prepare(
            "INSERT INTO saved_games(account_id, name, version, data, updated_at) "
            "VALUES(?, ?, ?, ?, ?) ON CONFLICT(account_id, name) DO UPDATE SET "
            "version = excluded.version, data = excluded.data, updated_at = excluded.updated_at");
        put->bind(1, static_cast<std::int64_t>(account));
        put->bind(2, name);
        put->bind(3, static_cast<std::int64_t>(current + 1));
        put->bind(4, data.data(), static_cast<int>(data.size()));
        put->bind(5, static_cast<std::int64_t>(NowSeconds()));
        put->exec();
        result = {false, current + 1};
    });
    return result;
}

// Deletes whatever version is stored, without a conflict check; a name that does not exist is no
// error.
void SqliteServicesStore::DeleteSavedGame(AccountId account, const std::string& name) {
    Write([&](Connection& c, std::vector<IndexChange>&) {
        auto q = c.statements.Prepare("DELETE FROM saved_games WHERE account_id = ? AND name = ?");
        q->bind(1, static_cast<std::int64_t>(account));
        q->bind(2, name);
        q->exec();
    });
}

// ---- Achievements ----

std::vector<AchievementRecord> SqliteServicesStore::Achievements(AccountId account) {
    std::vector<AchievementRecord> out;
    auto db = Read();
    auto q = db->statements.Prepare(
        "SELECT key, progress, achieved FROM achievements WHERE account_id = ? ORDER BY key");
    q->bind(1, static_cast<std::int64_t>(account));
    while (q->executeStep())
        out.push_back({q->getColumn(0).getString(), q->getColumn(1).getDouble(), q->getColumn(2).getInt() != 0});
    return out;
}

// Reports go into one job, so either all of them are merged or, on an error, none. The list
// returned is read afresh after the commit and may already hold a later merge.
std::vector<AchievementRecord> SqliteServicesStore::MergeAchievements(AccountId account,
                                                                     const std::vector<AchievementRecord>& reported,
                                                                     std::size_t maxKeys) {
    Write([&](Connection& c, std::vector<IndexChange>&) {
        auto count = c.statements.Prepare("SELECT COUNT(*) FROM achievements WHERE account_id = ?");
        count->bind(1, static_cast<std::int64_t>(account));
        count->executeStep();
        auto held = static_cast<std::size_t>(count->getColumn(0).getInt64());
        auto known = c.statements.Prepare("SELECT 1 FROM achievements WHERE account_id = ? AND key = ?");
        // MAX with two arguments picks the larger value: stored progress 0.6 with 0.4 reported
        // stays 0.6, and an achieved flag of 1 is not lowered by a 0.
        auto put = c.statements.Prepare(
            "INSERT INTO achievements(account_id, key, progress, achieved, updated_at) "
            "VALUES(?1, ?2, ?3, ?4, ?5) ON CONFLICT(account_id, key) DO UPDATE SET "
            "progress = MAX(progress, excluded.progress), "
            "achieved = MAX(achieved, excluded.achieved), updated_at = excluded.updated_at");
        for (const AchievementRecord& r : reported) {
            known->bind(1, static_cast<std::int64_t>(account));
            known->bind(2, r.key);
            const bool isNew = !known->executeStep();
            known->reset();
            // Only new keys are turned away at the limit; the loop goes on, as later reports may
            // concern keys already held. A new key reported twice counts once, since the second
            // time its row is found.
            if (isNew && held >= maxKeys) continue;
            held += isNew;
            put->bind(1, static_cast<std::int64_t>(account));
            put->bind(2, r.key);
            put->bind(3, r.progress);
            put->bind(4, r.achieved ? 1 : 0);
            put->bind(5, static_cast<std::int64_t>(NowSeconds()));
            put->exec();
            put->reset();
        }
    });
    return Achievements(account);
}

std::uint64_t SqliteServicesStore::SizeOnDisk() {
    std::uint64_t total = 0;
    // The journal and its shared-memory file sit beside the database. One that does not exist adds
    // nothing.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::error_code ec;
        const auto size = fs::file_size(path_ + suffix, ec);
        if (!ec) total += size;
    }
    return total;
}

// ---- Bulk loads ----

std::vector<AccountId> SqliteServicesStore::BulkCreateAccounts(const std::string& prefix, int count,
                                                               const std::string& secretHash) {
    std::vector<AccountId> ids;
    Write([&](Connection& c, std::vector<IndexChange>&) {
        auto q = c.statements.Prepare("INSERT INTO accounts(name, secret_hash, created_at) VALUES(?, ?, ?)");
        const long long now = NowSeconds();
        for (int i = 0; i < count; ++i) {
            q->bind(1, prefix + std::to_string(i));
            q->bind(2, secretHash);
            q->bind(3, static_cast<std::int64_t>(now));
            q->exec();
            ids.push_back(c.db->getLastInsertRowid());
            q->reset();
        }
    });
    return ids;
}

// For players without a score on the board: the plain INSERT throws on an existing row and the
// whole load is undone. Equal scores rank in the order they are given, as each takes the next seq.
void SqliteServicesStore::BulkInsertScores(const std::string& board, const std::vector<BulkScore>& scores) {
    Write([&](Connection& c, std::vector<IndexChange>& changes) {
        auto q = c.statements.Prepare("INSERT INTO scores(board, account_id, score, seq) VALUES(?, ?, ?, ?)");
        for (const BulkScore& s : scores) {
            q->bind(1, board);
            q->bind(2, static_cast<std::int64_t>(s.account));
            q->bind(3, static_cast<std::int64_t>(s.score));
            const long long seq = nextSeq_++;
            q->bind(4, static_cast<std::int64_t>(seq));
            q->exec();
            q->reset();
            // -1 and 0 say that there is no earlier entry to erase from the index.
            changes.push_back({board, s.account, -1, 0, s.score, seq});
        }
    });
}

}  // namespace zorvik::server
