/*
 * Picks the storage engine from the form of the database string and hides passwords when that
 * string is shown. Open and Redacted share one prefix test, so exactly the strings opened as
 * PostgreSQL URIs are masked, and a file path is shown unchanged.
 */
#include "server/ScoreStore.h"

#include "server/PostgresScoreStore.h"
#include "server/SqliteScoreStore.h"

namespace {

bool IsPostgresUri(const std::string& db) {
    return db.starts_with("postgresql://") || db.starts_with("postgres://");
}

}  // namespace

std::unique_ptr<ScoreStore> ScoreStore::Open(const std::string& db, std::string& error) {
    if (IsPostgresUri(db)) {
        auto store = std::make_unique<PostgresScoreStore>();
        if (!store->Open(db, error)) {
            return nullptr;
        }
        return store;
    }
    auto store = std::make_unique<SqliteScoreStore>();
    if (!store->Open(db, error)) {
        return nullptr;
    }
    return store;
}

std::string ScoreStore::Redacted(const std::string& db) {
    if (!IsPostgresUri(db)) {
        return db;
    }
    std::string text = db;
    std::size_t authority = text.find("//") + 2;
    std::size_t end = text.find_first_of("/?", authority);
    // The last '@' before the path or query ends the user part, so a password containing '@' is
    // masked whole: "u:a@b@h" becomes "u:***@h". In "u@h:5432" the colon follows the '@' and is a
    // port, so nothing changes.
    std::size_t at = text.rfind('@', end == std::string::npos ? text.size() : end);
    if (at != std::string::npos && at >= authority) {
        std::size_t colon = text.find(':', authority);
        if (colon != std::string::npos && colon < at) {
            text.replace(colon + 1, at - colon - 1, "***");
        }
    }
    // Searching on from key + 1 moves past the match just masked, so the loop ends and repeated
    // parameters are covered too.
    for (std::size_t key = text.find("password="); key != std::string::npos;
         key = text.find("password=", key + 1)) {
        std::size_t value = key + 9;
        std::size_t stop = text.find('&', value);
        text.replace(value, (stop == std::string::npos ? text.size() : stop) - value, "***");
    }
    return text;
}
