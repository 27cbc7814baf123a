#pragma once
// The embedded score store: one SQLite database in WAL mode with full synchronous commits.

#include "server/ScoreStore.h"

struct sqlite3;
struct sqlite3_stmt;

class SqliteScoreStore : public ScoreStore {
public:
    SqliteScoreStore() = default;
    ~SqliteScoreStore() override;
    SqliteScoreStore(const SqliteScoreStore&) = delete;
    SqliteScoreStore& operator=(const SqliteScoreStore&) = delete;

    /// Opens or creates the database at path; false with error on failure.
    bool Open(const std::string& path, std::string& error);
    void Close();
    bool Add(const std::vector<ScoreEntry>& scores, std::string& error) override;
    bool Top(int count, std::vector<ScoreEntry>& ranked, std::string& error) override;
    std::int64_t Count() override;

private:
    bool Execute(const char* sql, std::string& error);

    sqlite3* database = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* top = nullptr;
};
