#include "server/HighscoreServer.h"

#include <chrono>
#include <ctime>

#include "engine/core/Log.h"
#include "net/NicknameRules.h"
#include "server/ScoreStore.h"
#include "server/Session.h"

namespace {

std::vector<std::uint8_t> Code(std::int16_t code) {
    return {static_cast<std::uint8_t>(static_cast<std::uint16_t>(code) >> 8),
            static_cast<std::uint8_t>(code)};
}

}  // namespace

HighscoreServer::HighscoreServer(asio::io_context& io, ServerSettings settingsIn, ScoreStore& storeIn)
    : acceptor(io),
      acceptRetry(io),
      settings(std::move(settingsIn)),
      store(storeIn),
      table(static_cast<std::size_t>(settings.tableSize)),
      limiter(settings.rateLimit, settings.rateBurst),
      maxFrameLength(RequestParser::MaxPayload(settings.maxPairs)) {}

void HighscoreServer::Log(const std::string& peer, const std::string& text) {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    engine::Log::Info(std::string(stamp) + " " + peer + " " + text);
}

bool HighscoreServer::Start(std::string& error) {
    std::vector<ScoreEntry> ranked;
    if (!store.Top(settings.tableSize, ranked, error)) {
        return false;
    }
    table.Reset(std::move(ranked));
    asio::error_code failure;
    asio::ip::address address = asio::ip::make_address(settings.bind, failure);
    if (failure) {
        error = "bad bind address " + settings.bind + ": " + failure.message();
        return false;
    }
    asio::ip::tcp::endpoint endpoint(address, settings.port);
    acceptor.open(endpoint.protocol(), failure);
    if (!failure) {
        acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true), failure);
    }
    if (!failure) {
        acceptor.bind(endpoint, failure);
    }
    if (!failure) {
        acceptor.listen(asio::socket_base::max_listen_connections, failure);
    }
    if (failure) {
        error = "cannot listen on " + settings.bind + ":" + std::to_string(settings.port) + ": " +
                failure.message();
        return false;
    }
    port = acceptor.local_endpoint().port();
    Accept();
    return true;
}

void HighscoreServer::Accept() {
    acceptor.async_accept([this](const asio::error_code& error, asio::ip::tcp::socket socket) {
        if (stopping) {
            return;
        }
        if (error) {
            // Out of descriptors or similar: try again shortly instead of spinning or giving up.
            Log("-", "accept failed: " + error.message());
            acceptRetry.expires_after(std::chrono::milliseconds(100));
            acceptRetry.async_wait([this](const asio::error_code& cancelled) {
                if (!cancelled && !stopping) {
                    Accept();
                }
            });
            return;
        }
        asio::error_code ignored;
        asio::ip::tcp::endpoint remote = socket.remote_endpoint(ignored);
        std::string address = remote.address().to_string();
        std::string peer = address + ":" + std::to_string(remote.port());
        if (sessions.size() >= static_cast<std::size_t>(settings.maxConnections)) {
            Log(peer, "refused: too many connections");
            socket.close(ignored);
        } else if (!limiter.Allow(address)) {
            Log(peer, "refused: rate limited");
            socket.close(ignored);
        } else {
            socket.set_option(asio::ip::tcp::no_delay(true), ignored);
            auto session = std::make_shared<Session>(std::move(socket), *this, peer, address);
            sessions[session.get()] = session;
            session->Start();
        }
        Accept();
    });
}

void HighscoreServer::Serve(const std::shared_ptr<Session>& session, RequestParser::Request request) {
    using Kind = RequestParser::Kind;
    const bool isGet = request.kind == Kind::GET || request.kind == Kind::BAD_GET;
    if (request.kind == Kind::UNKNOWN || request.kind == Kind::KEEP_ALIVE) {
        session->Close(request.error);
        return;
    }
    if (!limiter.Allow(session->Address())) {
        Log(session->Peer(), std::string(isGet ? "GET" : "PUT") + " refused: rate limited");
        session->Answer(Code(isGet ? SERVER_HIGHSCORES_ERROR : SERVER_PUT_SCORE_ERROR));
        return;
    }
    switch (request.kind) {
        case Kind::GET:
            Log(session->Peer(), "GET " + std::to_string(table.Entries().size()) + " entries");
            session->Answer(table.Reply());
            return;
        case Kind::BAD_GET:
            Log(session->Peer(), "GET refused: " + request.error);
            session->Answer(Code(SERVER_HIGHSCORES_ERROR));
            return;
        case Kind::BAD_PUT:
            Log(session->Peer(), "PUT refused: " + request.error);
            session->Answer(Code(SERVER_PUT_SCORE_ERROR));
            return;
        default:
            pendingPuts.push_back({session, std::move(request.scores)});
            if (!storePosted) {
                storePosted = true;
                asio::post(acceptor.get_executor(), [this] { StorePending(); });
            }
            return;
    }
}

void HighscoreServer::StorePending() {
    storePosted = false;
    std::vector<PendingPut> batch;
    batch.swap(pendingPuts);
    std::vector<ScoreEntry> all;
    for (const PendingPut& put : batch) {
        all.insert(all.end(), put.scores.begin(), put.scores.end());
    }
    std::string error;
    if (!store.Add(all, error)) {
        for (const PendingPut& put : batch) {
            Log(put.session->Peer(), "PUT failed: " + error);
            put.session->Answer(Code(SERVER_PUT_SCORE_ERROR));
        }
        return;
    }
    // Only now, with the scores on disk, does any client learn that they were taken.
    for (const PendingPut& put : batch) {
        table.Insert(put.scores);
        Log(put.session->Peer(), "PUT " + std::to_string(put.scores.size()) + " scores stored, top score " +
                                     std::to_string(put.scores.front().score) + " by \"" +
                                     NicknameRules::Escape(put.scores.front().nick) + "\"");
        put.session->Answer(table.Reply());
    }
}

void HighscoreServer::Forget(const Session* session) {
    sessions.erase(session);
}

void HighscoreServer::Stop() {
    stopping = true;
    asio::error_code ignored;
    acceptor.close(ignored);
    acceptRetry.cancel();
    auto open = sessions;
    for (auto& [key, weak] : open) {
        if (auto session = weak.lock()) {
            session->Close("");
        }
    }
    sessions.clear();
    pendingPuts.clear();
}
