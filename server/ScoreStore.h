#pragma once
// The server's durable score storage: one SQLite database in WAL mode with full synchronous
// commits, so a score whose Add returned true survives a crash or a kill of the server. Scores are
// ranked by score, highest first, and among equal scores by who got there first.

#include <cstdint>
#include <string>
#include <vector>

#include "server/ScoreEntry.h"

struct sqlite3;
struct sqlite3_stmt;

class ScoreStore {
public:
    ScoreStore() = default;
    ~ScoreStore();
    ScoreStore(const ScoreStore&) = delete;
    ScoreStore& operator=(const ScoreStore&) = delete;

    /// Opens or creates the database at path; false with error on failure.
    bool Open(const std::string& path, std::string& error);
    void Close();
    /// Stores the scores in one transaction, in order; true only once they are on disk.
    bool Add(const std::vector<ScoreEntry>& scores, std::string& error);
    /// The best count scores in rank order.
    bool Top(int count, std::vector<ScoreEntry>& ranked, std::string& error);
    /// How many scores are stored.
    std::int64_t Count();

private:
    bool Execute(const char* sql, std::string& error);

    sqlite3* database = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* top = nullptr;
};
