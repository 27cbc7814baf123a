#pragma once
// The shared score store: a PostgreSQL database reached through libpq, so several server processes
// behind a load balancer keep one world table. Each transaction commits with synchronous_commit
// on, so Add returns only once the server has flushed the scores. Ties rank by the row's serial id,
// which the database hands out in insertion order across every process.

#include "server/ScoreStore.h"

struct pg_conn;

class PostgresScoreStore : public ScoreStore {
public:
    PostgresScoreStore() = default;
    ~PostgresScoreStore() override;
    PostgresScoreStore(const PostgresScoreStore&) = delete;
    PostgresScoreStore& operator=(const PostgresScoreStore&) = delete;

    /// Connects with a libpq connection URI and creates the table if missing; false with error.
    bool Open(const std::string& uri, std::string& error);
    void Close();
    bool Add(const std::vector<ScoreEntry>& scores, std::string& error) override;
    bool Top(int count, std::vector<ScoreEntry>& ranked, std::string& error) override;
    std::int64_t Count() override;
    bool Shared() const override { return true; }

private:
    /// Connects (again) and prepares the session; false with error.
    bool Connect(std::string& error);
    /// Runs sql without parameters; false with error when it did not succeed.
    bool Execute(const char* sql, std::string& error);
    /// Reconnects when the link to the database was lost.
    bool Usable(std::string& error);

    std::string uri;
    pg_conn* connection = nullptr;
};
