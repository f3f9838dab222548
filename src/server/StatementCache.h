#pragma once
// The prepared statements of one SQLite connection, each compiled once and reused.
// A statement is handed out for one use and reset when the use ends, so none
// keeps a read transaction open (and an old snapshot) between uses. One thread
// at a time per connection, as SQLite connections are used here anyway.

#include <memory>
#include <string>
#include <unordered_map>

namespace SQLite {
class Database;
class Statement;
}  // namespace SQLite

namespace zorvik::server {

class StatementCache {
public:
    explicit StatementCache(SQLite::Database& db);
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // One use of a statement: reset and its bindings cleared when it ends.
    class Use {
    public:
        Use(Use&& other) noexcept;
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;
        Use& operator=(Use&&) = delete;
        ~Use();
        SQLite::Statement* operator->() const { return statement_; }
        SQLite::Statement& operator*() const { return *statement_; }

    private:
        friend class StatementCache;
        Use(SQLite::Statement* statement, bool* busy, std::unique_ptr<SQLite::Statement> owned);
        SQLite::Statement* statement_;
        bool* busy_;                               // the cached statement's flag; null for a one-off
        std::unique_ptr<SQLite::Statement> owned_;  // a one-off, when the cached one is in use
    };

    // The statement for `sql`, compiled on first use. Throws SQLite::Exception on a
    // bad statement. A statement already in use (nested) is compiled afresh for this use.
    Use Prepare(const std::string& sql);

private:
    struct Entry;
    SQLite::Database& db_;
    std::unordered_map<std::string, std::unique_ptr<Entry>> statements_;
};

}  // namespace zorvik::server
