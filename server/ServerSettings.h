#pragma once
// The settings of korvane-server, from its command-line flags.

#include <cstdint>
#include <string>

struct ServerSettings {
    std::string bind = "127.0.0.1";        ///< --bind ADDRESS
    std::uint16_t port = 8000;             ///< --port N (0: any free port)
    std::string db = "korvane-scores.db";  ///< --db PATH
    int tableSize = 100;                   ///< --table-size N: entries in the world table
    int maxPairs = 256;                    ///< --max-pairs N: pairs per CLIENT_PUT_SCORE
    int idleTimeoutMillis = 60000;         ///< --idle-timeout-ms N: ms without a whole frame
    double rateLimit = 20;      ///< --rate-limit N: connections+requests a second per address (0: off)
    double rateBurst = 40;      ///< --rate-burst N
    int maxConnections = 1024;  ///< --max-connections N: open at once

    /// Parses the flags; false with error (usage) on a bad flag or value.
    bool Parse(int argc, const char* const* argv, std::string& error);
    static const char* Usage();
};
