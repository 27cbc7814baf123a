#include "server/PostgresScoreStore.h"

#include <libpq-fe.h>

#include <memory>

namespace {

const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS scores ("
    " id BIGSERIAL PRIMARY KEY,"
    " nick TEXT NOT NULL,"
    " score BIGINT NOT NULL CHECK (score >= 0),"
    " created TIMESTAMPTZ NOT NULL DEFAULT now());"
    "CREATE INDEX IF NOT EXISTS scores_by_rank ON scores (score DESC, id ASC);";

// Serialises the schema set-up of processes that start together (CREATE ... IF NOT EXISTS can
// still collide); the key is arbitrary but fixed.
const char* LOCK_SCHEMA = "SELECT pg_advisory_lock(7265736)";
const char* UNLOCK_SCHEMA = "SELECT pg_advisory_unlock(7265736)";

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

std::string ErrorOf(PGconn* connection) {
    std::string text = PQerrorMessage(connection);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text.empty() ? "unknown database error" : text;
}

bool Succeeded(const Result& result) {
    ExecStatusType status = PQresultStatus(result.get());
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

}  // namespace

PostgresScoreStore::~PostgresScoreStore() {
    Close();
}

bool PostgresScoreStore::Open(const std::string& connectionUri, std::string& error) {
    Close();
    uri = connectionUri;
    return Connect(error);
}

void PostgresScoreStore::Close() {
    if (connection != nullptr) {
        PQfinish(connection);
        connection = nullptr;
    }
}

bool PostgresScoreStore::Execute(const char* sql, std::string& error) {
    Result result(PQexec(connection, sql));
    if (!Succeeded(result)) {
        error = ErrorOf(connection);
        return false;
    }
    return true;
}

bool PostgresScoreStore::Connect(std::string& error) {
    Close();
    connection = PQconnectdb(uri.c_str());
    if (connection == nullptr || PQstatus(connection) != CONNECTION_OK) {
        error = connection != nullptr ? ErrorOf(connection) : "out of memory";
        Close();
        return false;
    }
    // Nicknames are UTF-8; an acknowledged score must be on the database's disk.
    if (PQsetClientEncoding(connection, "UTF8") != 0 || !Execute("SET synchronous_commit = on", error) ||
        !Execute(LOCK_SCHEMA, error)) {
        if (error.empty()) {
            error = ErrorOf(connection);
        }
        Close();
        return false;
    }
    bool created = Execute(SCHEMA, error);
    std::string ignored;
    Execute(UNLOCK_SCHEMA, ignored);
    if (!created) {
        Close();
        return false;
    }
    // One statement for a whole batch, rows taken in the order given so that ties keep it.
    Result insert(
        PQprepare(connection, "insert",
                  "INSERT INTO scores (nick, score) SELECT nick, score FROM"
                  " unnest($1::text[], $2::bigint[]) WITH ORDINALITY AS batch(nick, score, position)"
                  " ORDER BY position",
                  2, nullptr));
    Result top(PQprepare(connection, "top",
                         "SELECT nick, score FROM scores ORDER BY score DESC, id ASC LIMIT $1", 1, nullptr));
    if (!Succeeded(insert) || !Succeeded(top)) {
        error = ErrorOf(connection);
        Close();
        return false;
    }
    return true;
}

bool PostgresScoreStore::Usable(std::string& error) {
    if (connection != nullptr && PQstatus(connection) == CONNECTION_OK) {
        return true;
    }
    return Connect(error);
}

bool PostgresScoreStore::Add(const std::vector<ScoreEntry>& scores, std::string& error) {
    if (!Usable(error)) {
        return false;
    }
    // One statement is one transaction. Array literals of the parameters (sent as values, never
    // as SQL): nicknames quoted with their quotes and backslashes escaped.
    std::string nicks = "{";
    std::string values = "{";
    for (const ScoreEntry& entry : scores) {
        nicks += nicks.size() > 1 ? ",\"" : "\"";
        for (char c : entry.nick) {
            if (c == '"' || c == '\\') {
                nicks += '\\';
            }
            nicks += c;
        }
        nicks += '"';
        values += values.size() > 1 ? "," : "";
        values += std::to_string(entry.score);
    }
    nicks += '}';
    values += '}';
    const char* parameters[2] = {nicks.c_str(), values.c_str()};
    Result result(PQexecPrepared(connection, "insert", 2, parameters, nullptr, nullptr, 0));
    // A failed or lost commit is reported as a failure: the client keeps its score and sends it
    // again, which at worst stores it twice, never loses it.
    if (!Succeeded(result)) {
        error = ErrorOf(connection);
        return false;
    }
    return true;
}

bool PostgresScoreStore::Top(int count, std::vector<ScoreEntry>& ranked, std::string& error) {
    ranked.clear();
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!Usable(error)) {
            return false;
        }
        std::string limit = std::to_string(count);
        const char* values[1] = {limit.c_str()};
        Result result(PQexecPrepared(connection, "top", 1, values, nullptr, nullptr, 0));
        if (PQresultStatus(result.get()) == PGRES_TUPLES_OK) {
            int rows = PQntuples(result.get());
            for (int row = 0; row < rows; ++row) {
                ranked.push_back({std::string(PQgetvalue(result.get(), row, 0),
                                              static_cast<std::size_t>(PQgetlength(result.get(), row, 0))),
                                  std::stoll(PQgetvalue(result.get(), row, 1))});
            }
            return true;
        }
        error = ErrorOf(connection);
        // A read is safe to repeat once on a fresh connection.
        if (PQstatus(connection) == CONNECTION_OK) {
            return false;
        }
    }
    return false;
}

std::int64_t PostgresScoreStore::Count() {
    std::string error;
    if (!Usable(error)) {
        return -1;
    }
    Result result(PQexec(connection, "SELECT COUNT(*) FROM scores"));
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK || PQntuples(result.get()) != 1) {
        return -1;
    }
    return std::stoll(PQgetvalue(result.get(), 0, 0));
}
