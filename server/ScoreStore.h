#pragma once
// The server's durable score storage, behind one interface for its two engines: the embedded
// SQLite database (the default, one server process) and PostgreSQL (several server processes
// sharing one world table). Add returns true only once the scores are committed durably, so a
// score acknowledged to a client survives a crash or a kill of the server. Scores are ranked by
// score, highest first, and among equal scores by who got there first. A store is used by one
// thread at a time.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "server/ScoreEntry.h"

class ScoreStore {
public:
    virtual ~ScoreStore() = default;

    /// Stores the scores in one transaction, in order; true only once they are committed.
    virtual bool Add(const std::vector<ScoreEntry>& scores, std::string& error) = 0;
    /// The best count scores in rank order.
    virtual bool Top(int count, std::vector<ScoreEntry>& ranked, std::string& error) = 0;
    /// How many scores are stored (-1 when that cannot be read).
    virtual std::int64_t Count() = 0;
    /// True when other processes may write to the same scores, so the table must be re-read.
    virtual bool Shared() const { return false; }

    /// Opens the store that db names: a postgresql:// (or postgres://) URI, otherwise the path of
    /// an SQLite database (created if missing). None, with error, on failure.
    static std::unique_ptr<ScoreStore> Open(const std::string& db, std::string& error);
    /// db with any password in a URI replaced by "***", for messages.
    static std::string Redacted(const std::string& db);
};
