#pragma once
// Turns one client payload (after the service-id frame) into a request the server can serve, or
// says why it cannot. Nothing in the payload is trusted: every length is checked before use.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "net/Protocol.h"
#include "server/ScoreEntry.h"

class RequestParser {
public:
    enum class Kind {
        KEEP_ALIVE,  ///< code 0: no answer
        GET,         ///< CLIENT_GET_HIGHSCORES
        PUT,         ///< CLIENT_PUT_SCORE with valid pairs
        BAD_GET,     ///< answered with SERVER_HIGHSCORES_ERROR
        BAD_PUT,     ///< answered with SERVER_PUT_SCORE_ERROR
        UNKNOWN,     ///< no code or an unknown one: the connection is closed
    };

    struct Request {
        Kind kind = Kind::UNKNOWN;
        std::vector<ScoreEntry> scores;
        std::string error;  ///< why a request was refused
    };

    /// Largest number of (nickname, score) pairs one CLIENT_PUT_SCORE may carry.
    static constexpr int DEFAULT_MAX_PAIRS = Protocol::DEFAULT_MAX_PAIRS;

    static Request Parse(std::span<const std::uint8_t> payload, int maxPairs = DEFAULT_MAX_PAIRS);
    /// The largest payload (bytes) a valid request with maxPairs pairs can have.
    static std::size_t MaxPayload(int maxPairs);
};
