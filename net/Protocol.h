#pragma once
// The numbers of the highscore protocol, in one place for the game, korvane-server and korvane-scores.
// Every payload starts with an int16 message code; frames carry the service id (see Connection).

#include <cstdint>

struct Protocol {
    /// Service id at the start of every frame; a server closes a frame with another one.
    static constexpr std::int16_t SERVICE_ID = 2;
    /// TCP port of the highscore server when the host setting names none.
    static constexpr std::uint16_t PORT = 8000;
    /// Port of the same frames over WebSocket (one frame per binary message), for the browser build.
    static constexpr std::uint16_t WEB_PORT = 8001;

    // Client to server.
    static constexpr std::int16_t CLIENT_GET_HIGHSCORES = 1;  ///< no body
    static constexpr std::int16_t CLIENT_PUT_SCORE = 2;       ///< int16 count, count x (UTF-8 nick, int64)

    // Server to client.
    static constexpr std::int16_t SERVER_PING = 0;              ///< not read
    static constexpr std::int16_t SERVER_WELCOME = 1;           ///< not read
    static constexpr std::int16_t SERVER_HIGHSCORES = 2;        ///< int16 count, count x (UTF-8 nick, int64)
    static constexpr std::int16_t SERVER_HIGHSCORES_ERROR = 3;  ///< not read
    static constexpr std::int16_t SERVER_PUT_SCORE_ERROR = 5;   ///< not read

    /// Most (nickname, score) pairs a server takes in one CLIENT_PUT_SCORE unless configured otherwise.
    static constexpr int DEFAULT_MAX_PAIRS = 256;
    /// Largest pair count the int16 count field can announce.
    static constexpr int MAX_PAIRS = 32767;
};
