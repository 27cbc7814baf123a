#pragma once
// The highscore server: accepts clients on an event loop (standalone Asio, one thread), serves
// CLIENT_GET_HIGHSCORES from the in-memory world table and CLIENT_PUT_SCORE by handing the scores
// to the writer thread, which parses and commits them durably (submissions that wait together
// share one commit; a shared store's table is read back); only then is the client answered, with
// the table after its scores. Reads never wait for a write. It keeps honest players served under attack:
// per-address rate limits and connection caps, the oldest waiting connection gives way to a new one when the
// server is full, and refusals are summed up in one log line per address and interval. Refuses
// what it cannot serve with the error code the protocol allows, or by closing the connection. One
// log line per request. It listens twice: on the TCP port for the game, and on the web port for
// browsers, which reach the same frames over WebSocket (one frame per binary message); both share
// every limit, the table and the store.

#include <asio.hpp>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "net/Protocol.h"
#include "server/RateLimiter.h"
#include "server/RefusalLog.h"
#include "server/RequestParser.h"
#include "server/ScoreWriter.h"
#include "server/ServerSettings.h"
#include "server/WorldTable.h"

class ScoreStore;
class Session;

class HighscoreServer {
public:
    static constexpr std::int16_t SERVER_HIGHSCORES_ERROR = Protocol::SERVER_HIGHSCORES_ERROR;
    static constexpr std::int16_t SERVER_PUT_SCORE_ERROR = Protocol::SERVER_PUT_SCORE_ERROR;

    HighscoreServer(asio::io_context& io, ServerSettings settings, ScoreStore& store);
    ~HighscoreServer();

    /// Loads the world table, binds, listens, starts the writer and accepting; false with error.
    bool Start(std::string& error);
    /// The ports actually bound (useful with --port 0 and --web-port 0).
    std::uint16_t Port() const { return port; }
    std::uint16_t WebPort() const { return webPort; }
    /// Scores in the store when the server started.
    std::int64_t StoredAtStart() const { return storedAtStart; }
    /// Stops accepting, closes every connection, commits what is queued and logs the refusals.
    void Stop();

    // Called by sessions.
    const ServerSettings& Settings() const { return settings; }
    std::size_t MaxFrameLength() const { return maxFrameLength; }
    /// Serves one request: answers it (now, or once its scores are committed) or closes the session.
    void Serve(const std::shared_ptr<Session>& session, RequestParser::Request request);
    /// Serves one CLIENT_PUT_SCORE payload: the writer thread parses and commits it, then the
    /// session is answered.
    void Submit(const std::shared_ptr<Session>& session, std::vector<std::uint8_t> payload);
    void Forget(const Session* session);
    static void Log(const std::string& peer, const std::string& text);
    /// The key the per-address limits count under: the IPv4 address, or the /64 of an IPv6 one
    /// (one subscriber's share).
    static std::string AddressKey(const asio::ip::address& address);

private:
    /// Binds and listens on one port; false with error.
    bool Listen(asio::ip::tcp::acceptor& listener, const asio::ip::address& address, std::uint16_t at,
                std::string& error);
    void Accept(asio::ip::tcp::acceptor& listener, bool web);
    void Admit(asio::ip::tcp::socket socket, bool web);
    /// Closes the oldest connection that is not being served; false when every one is.
    bool EvictOldest();
    void FlushRefusals();
    void ArmRefusalTimer();
    void Stored(const std::weak_ptr<Session>& session, const RequestParser::Request& request, bool ok,
                const std::string& error, const std::vector<ScoreEntry>* fresh);

    asio::io_context& io;
    asio::ip::tcp::acceptor acceptor;
    asio::ip::tcp::acceptor webAcceptor;
    asio::steady_timer acceptRetry;
    asio::steady_timer webAcceptRetry;
    asio::steady_timer refusalTimer;
    ServerSettings settings;
    ScoreStore& store;
    WorldTable table;
    RateLimiter limiter;
    RefusalLog refusals;
    ScoreWriter writer;
    std::size_t maxFrameLength;
    std::map<std::uint64_t, std::weak_ptr<Session>> sessions;  ///< by accept order, oldest first
    std::unordered_map<std::string, int> perAddress;           ///< open connections per address key
    std::chrono::steady_clock::time_point lastRefusalFlush;
    std::uint64_t nextSerial = 0;
    std::int64_t storedAtStart = 0;
    std::uint16_t port = 0;
    std::uint16_t webPort = 0;
    bool stopping = false;
};
