#pragma once
// Where the game-services server keeps its accounts, sessions, scores and saved
// games. The HTTP layer talks only to this interface, so a larger deployment can
// put another database behind it without touching the API. Every call is safe
// from any thread; a call that changes data returns once the change is durable.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorvik::server {

using AccountId = std::int64_t;

struct Account {
    AccountId id = 0;
    std::string name;
};

struct AccountSecret {
    Account account;
    std::string secretHash;  // the slow hash, never the secret
};

// One player's best score on a board, with its place (1 is the best).
struct RankedScore {
    long long rank = 0;
    AccountId accountId = 0;
    std::string name;
    long long score = 0;
};

struct SavedGameRecord {
    long long version = 0;             // 0: never written
    std::optional<std::string> data;   // nullopt: never written
};

struct SavedGameWrite {
    bool conflict = false;  // the stored version was not the one the writer read
    long long version = 0;  // the version now stored
};

// An account's state of one achievement as the services keep it.
struct AchievementRecord {
    std::string key;
    double progress = 0;
    bool achieved = false;
};

class ServicesStore {
public:
    virtual ~ServicesStore() = default;

    // Accounts and sessions. Names are unique regardless of ASCII case.
    virtual std::optional<AccountSecret> FindAccount(const std::string& name) = 0;
    // Nullopt when the name is taken (another sign-in may have made it meanwhile).
    virtual std::optional<Account> CreateAccount(const std::string& name, const std::string& secretHash) = 0;
    // Keeps `tokenHash` for the account until `expiresAt` (Unix seconds); older
    // sessions of the account beyond the newest few are dropped.
    virtual void AddSession(const std::string& tokenHash, AccountId account, std::int64_t expiresAt) = 0;
    virtual std::optional<Account> SessionAccount(const std::string& tokenHash, std::int64_t now) = 0;
    virtual std::vector<Account> Accounts(const std::vector<AccountId>& ids) = 0;

    // Scores: a board keeps each player's best; ties go to who reached it first.
    // Returns the player's best and place after the submission.
    virtual RankedScore SubmitScore(const std::string& board, AccountId account, long long score) = 0;
    virtual std::optional<RankedScore> PlayerScore(const std::string& board, AccountId account) = 0;
    // The scores at places [first, last], best first; fewer near the ends.
    virtual std::vector<RankedScore> ScoresAt(const std::string& board, long long first, long long last) = 0;
    virtual long long ScoreCount(const std::string& board) = 0;

    // Saved games, one set per account. A write names the version it read; a write
    // over a newer one is refused as a conflict.
    virtual SavedGameRecord ReadSavedGame(AccountId account, const std::string& name) = 0;
    virtual SavedGameWrite WriteSavedGame(AccountId account, const std::string& name, long long baseVersion,
                                          const std::string& data) = 0;
    virtual void DeleteSavedGame(AccountId account, const std::string& name) = 0;

    // Achievements, one list per account, in key order. A merge never takes
    // anything back: progress keeps the larger value and an achievement once
    // achieved stays so, as a player expects when two machines report. Keys
    // past `maxKeys` for the account are not added. Returns the merged list.
    virtual std::vector<AchievementRecord> Achievements(AccountId account) = 0;
    virtual std::vector<AchievementRecord> MergeAchievements(AccountId account,
                                                             const std::vector<AchievementRecord>& reported,
                                                             std::size_t maxKeys) = 0;

    // Bytes the store takes on disk (the administrator's figure).
    virtual std::uint64_t SizeOnDisk() = 0;
};

}  // namespace zorvik::server
