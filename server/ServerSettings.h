#pragma once
// The settings of korvane-server, from its command-line flags.

#include <cstdint>
#include <string>

#include "net/Protocol.h"

struct ServerSettings {
    std::string bind = "127.0.0.1";              ///< --bind ADDRESS
    std::uint16_t port = Protocol::PORT;         ///< --port N (0: any free port)
    std::uint16_t webPort = Protocol::WEB_PORT;  ///< --web-port N: the WebSocket port (0: any free port)
    std::string db = "korvane-scores.db";        ///< --db PATH or postgresql://URI
    int tableSize = 100;                         ///< --table-size N: entries in the world table
    int maxPairs = Protocol::DEFAULT_MAX_PAIRS;  ///< --max-pairs N: pairs per CLIENT_PUT_SCORE
    int idleTimeoutMillis = 60000;               ///< --idle-timeout-ms N: ms without a whole frame
    double rateLimit = 20;           ///< --rate-limit N: connections+requests a second per address (0: off)
    double rateBurst = 40;           ///< --rate-burst N
    int maxConnections = 1024;       ///< --max-connections N: open at once (the oldest idle one gives way)
    int maxPerAddress = 32;          ///< --max-per-address N: open at once from one address (IPv6: a /64)
    int firstRequestMillis = 10000;  ///< --first-request-ms N: ms from connect to the first request
    int maxLifetimeMillis = 120000;  ///< --max-lifetime-ms N: ms a connection may stay open at all
    int refusalLogMillis = 10000;    ///< --refusal-log-ms N: interval of the refusal summary lines
    int maxQueuedBytes = 16 << 20;   ///< --max-queued-bytes N: submission bytes waiting for the disk
    int refreshMillis = 1000;        ///< --refresh-ms N: re-read interval of a shared (PostgreSQL) table
    int webHandshakeMillis = 5000;   ///< --web-handshake-ms N: ms from connect to a done WebSocket handshake

    /// Parses the flags; false with error (usage) on a bad flag or value.
    bool Parse(int argc, const char* const* argv, std::string& error);
    static const char* Usage();
};
