#pragma once
// The highscore server: accepts clients on an event loop (standalone Asio, one thread), serves
// CLIENT_GET_HIGHSCORES from the in-memory world table and CLIENT_PUT_SCORE by storing the scores
// durably first and answering with the table after them. Submissions that arrive together are
// committed in one transaction (one disk flush for all), each answered with the table as it
// stands after its own scores. Refuses what it cannot serve with the error code the protocol
// allows, or by closing the connection. One log line per request.

#include <asio.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/RateLimiter.h"
#include "server/RequestParser.h"
#include "server/ServerSettings.h"
#include "server/WorldTable.h"

class ScoreStore;
class Session;

class HighscoreServer {
public:
    static constexpr std::int16_t SERVER_HIGHSCORES_ERROR = 3;
    static constexpr std::int16_t SERVER_PUT_SCORE_ERROR = 5;

    HighscoreServer(asio::io_context& io, ServerSettings settings, ScoreStore& store);

    /// Loads the world table, binds, listens and starts accepting; false with error on failure.
    bool Start(std::string& error);
    /// The port actually bound (useful with --port 0).
    std::uint16_t Port() const { return port; }
    /// Stops accepting and closes every connection.
    void Stop();

    // Called by sessions.
    const ServerSettings& Settings() const { return settings; }
    std::size_t MaxFrameLength() const { return maxFrameLength; }
    /// Serves one request: answers it (now, or once its scores are on disk) or closes the session.
    void Serve(const std::shared_ptr<Session>& session, RequestParser::Request request);
    void Forget(const Session* session);
    static void Log(const std::string& peer, const std::string& text);

private:
    struct PendingPut {
        std::shared_ptr<Session> session;
        std::vector<ScoreEntry> scores;
    };

    void Accept();
    /// Stores every pending submission in one transaction and answers each.
    void StorePending();

    asio::ip::tcp::acceptor acceptor;
    asio::steady_timer acceptRetry;
    ServerSettings settings;
    ScoreStore& store;
    WorldTable table;
    RateLimiter limiter;
    std::size_t maxFrameLength;
    std::unordered_map<const Session*, std::weak_ptr<Session>> sessions;
    std::vector<PendingPut> pendingPuts;
    bool storePosted = false;
    std::uint16_t port = 0;
    bool stopping = false;
};
