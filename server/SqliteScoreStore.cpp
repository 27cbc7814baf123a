/*
 * Keeps scores in an SQLite table through one connection and two prepared statements that live
 * from Open to Close. Add inserts a batch in a single transaction, and Top reads the best entries
 * back in rank order. Both need a successful Open and otherwise fail with an error. The connection
 * is opened without SQLite's own mutex, so calls on one store must not overlap between threads.
 */
#include "server/SqliteScoreStore.h"

#include <sqlite3.h>

namespace {

// Can be run at each Open, as existing objects are left alone. The index has the same order as the
// query in Top, which can then read ranks without sorting; on equal scores the lower id, the
// earlier insert, ranks first.
const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS scores ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " nick TEXT NOT NULL,"
    " score INTEGER NOT NULL CHECK (score >= 0),"
    " created INTEGER NOT NULL DEFAULT (strftime('%s','now')));"
    "CREATE INDEX IF NOT EXISTS scores_by_rank ON scores (score DESC, id ASC);";

}  // namespace

SqliteScoreStore::~SqliteScoreStore() {
    Close();
}

bool SqliteScoreStore::Execute(const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(database, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // The message belongs to SQLite: it is copied here and then freed. Freeing a null pointer
        // does nothing.
        error = message != nullptr ? message : sqlite3_errmsg(database);
        sqlite3_free(message);
        return false;
    }
    return true;
}

// May be called again on an open store, which is closed first. On failure the store is left
// closed.
bool SqliteScoreStore::Open(const std::string& path, std::string& error) {
    Close();
    if (sqlite3_open_v2(path.c_str(), &database,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails; it carries the error text
        // and still has to be closed.
        error = database != nullptr ? sqlite3_errmsg(database) : "out of memory";
        Close();
        return false;
    }
    // A lock held by another connection is waited for up to 5 seconds before a statement fails as
    // busy.
    sqlite3_busy_timeout(database, 5000);
    // WAL with synchronous=FULL: every commit is flushed to disk before Add reports success.
    if (!Execute("PRAGMA journal_mode=WAL;", error) || !Execute("PRAGMA synchronous=FULL;", error) ||
        !Execute(SCHEMA, error)) {
        Close();
        return false;
    }
    // Prepared after the schema has run, because preparing fails while the table does not exist.
    if (sqlite3_prepare_v2(database, "INSERT INTO scores (nick, score) VALUES (?1, ?2);", -1, &insert,
                           nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(database, "SELECT nick, score FROM scores ORDER BY score DESC, id ASC LIMIT ?1;",
                           -1, &top, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(database);
        Close();
        return false;
    }
    return true;
}

void SqliteScoreStore::Close() {
    // The statements go first: sqlite3_close refuses a connection that still has some. Finalizing
    // null does nothing, so Close can be repeated.
    sqlite3_finalize(insert);
    sqlite3_finalize(top);
    insert = top = nullptr;
    if (database != nullptr) {
        sqlite3_close(database);
        database = nullptr;
    }
}

// Stores the whole batch or nothing. An empty batch commits an empty transaction and succeeds.
bool SqliteScoreStore::Add(const std::vector<ScoreEntry>& scores, std::string& error) {
    if (database == nullptr) {
        error = "database not open";
        return false;
    }
    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and
    // not halfway through the batch.
    if (!Execute("BEGIN IMMEDIATE;", error)) {
        return false;
    }
    for (const ScoreEntry& entry : scores) {
        // A statement that has been stepped must be reset before new values can be bound.
        sqlite3_reset(insert);
        sqlite3_bind_text(insert, 1, entry.nick.data(), static_cast<int>(entry.nick.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 2, entry.score);
        if (sqlite3_step(insert) != SQLITE_DONE) {
            // Read before the reset and rollback, which could replace it. A negative score ends up
            // here through the table's CHECK.
            error = sqlite3_errmsg(database);
            sqlite3_reset(insert);
            std::string ignored;
            Execute("ROLLBACK;", ignored);
            return false;
        }
    }
    sqlite3_reset(insert);
    if (!Execute("COMMIT;", error)) {
        std::string ignored;
        // A failed commit can leave the transaction open, and the next BEGIN would then fail.
        Execute("ROLLBACK;", ignored);
        return false;
    }
    return true;
}

// Up to count entries, best first. On failure ranked is empty, even if some rows had been read.
bool SqliteScoreStore::Top(int count, std::vector<ScoreEntry>& ranked, std::string& error) {
    ranked.clear();
    if (database == nullptr) {
        error = "database not open";
        return false;
    }
    sqlite3_reset(top);
    sqlite3_bind_int(top, 1, count);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(top)) == SQLITE_ROW) {
        // The text is fetched before its byte count, the order SQLite asks for, and copied at once
        // because the pointer lasts only until the next step.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(top, 0));
        int bytes = sqlite3_column_bytes(top, 0);
        ranked.push_back({std::string(text != nullptr ? text : "", static_cast<std::size_t>(bytes)),
                          sqlite3_column_int64(top, 1)});
    }
    // Ends the read, so the statement does not keep an old snapshot of the database open.
    sqlite3_reset(top);
    if (step != SQLITE_DONE) {
        error = sqlite3_errmsg(database);
        ranked.clear();
        return false;
    }
    return true;
}

// Returns -1 when the store is closed or the query fails, which keeps that apart from 0 for an
// empty table.
std::int64_t SqliteScoreStore::Count() {
    sqlite3_stmt* statement = nullptr;
    std::int64_t count = -1;
    if (database != nullptr &&
        sqlite3_prepare_v2(database, "SELECT COUNT(*) FROM scores;", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        count = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
    return count;
}
