/*
 * Lends out compiled statements by their SQL text: Prepare points a Use at the cached entry and
 * marks it busy, and the end of that Use resets the statement and frees the entry for the next
 * caller.
 */
#include "server/StatementCache.h"

#include <SQLiteCpp/SQLiteCpp.h>

namespace zorvik::server {

struct StatementCache::Entry {
    Entry(SQLite::Database& db, const std::string& sql) : statement(db, sql) {}
    SQLite::Statement statement;
    bool busy = false;
};

StatementCache::StatementCache(SQLite::Database& db) : db_(db) {}
StatementCache::~StatementCache() = default;

StatementCache::Use::Use(SQLite::Statement* statement, bool* busy, std::unique_ptr<SQLite::Statement> owned)
    : statement_(statement), busy_(busy), owned_(std::move(owned)) {
    if (busy_) *busy_ = true;
}

StatementCache::Use::Use(Use&& other) noexcept
    : statement_(other.statement_), busy_(other.busy_), owned_(std::move(other.owned_)) {
    // The emptied source skips its destructor's work; otherwise it would reset a statement still
    // in use and free its entry early.
    other.statement_ = nullptr;
    other.busy_ = nullptr;
}

StatementCache::Use::~Use() {
    if (!statement_) return;
    statement_->tryReset();
    try {
        statement_->clearBindings();
    } catch (const SQLite::Exception&) {
        // Clearing cannot fail in SQLite; nothing is left to undo if it did.
    }
    if (busy_) *busy_ = false;
}

StatementCache::Use StatementCache::Prepare(const std::string& sql) {
    auto& slot = statements_[sql];
    // If compiling throws, the slot stays null and the next call for this text tries again.
    if (!slot) slot = std::make_unique<Entry>(db_, sql);
    if (slot->busy) {
        auto once = std::make_unique<SQLite::Statement>(db_, sql);
        SQLite::Statement* raw = once.get();
        return Use(raw, nullptr, std::move(once));
    }
    return Use(&slot->statement, &slot->busy, nullptr);
}

}  // namespace zorvik::server
