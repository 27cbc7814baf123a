/*
 * Runs the network side of the score table on an event loop. An accepted socket passes the limits
 * in Admit and becomes a Session, which hands its requests back through Serve or Submit. Reads are
 * answered at once from the table in memory; submissions go to the writer thread, whose result is
 * posted back to the loop, where Stored updates the table and answers. The table, session map and
 * address counts belong to the loop, so writer callbacks must post and not touch them. Start must
 * load the table before the writer starts, because both use the store.
 */
#include "server/HighscoreServer.h"

#include <chrono>
#include <ctime>

#include "engine/core/Log.h"
#include "net/NicknameRules.h"
#include "server/ScoreStore.h"
#include "server/Session.h"

namespace {

// Puts the code in network order, high byte first: -2 becomes FF FE.
std::vector<std::uint8_t> Code(std::int16_t code) {
    return {static_cast<std::uint8_t>(static_cast<std::uint16_t>(code) >> 8),
            static_cast<std::uint8_t>(code)};
}

}  // namespace

// settingsIn is moved from, so the later members read the settings member, which must stay
// declared before them. The writer's callback copies fresh into the posted task because that task
// runs after the callback has returned.
HighscoreServer::HighscoreServer(asio::io_context& ioIn, ServerSettings settingsIn, ScoreStore& storeIn)
    : io(ioIn),
      acceptor(ioIn),
      webAcceptor(ioIn),
      acceptRetry(ioIn),
      webAcceptRetry(ioIn),
      refusalTimer(ioIn),
      settings(std::move(settingsIn)),
      store(storeIn),
      table(static_cast<std::size_t>(settings.tableSize)),
      limiter(settings.rateLimit, settings.rateBurst),
      writer(storeIn, settings.tableSize, std::chrono::milliseconds(settings.refreshMillis),
             [this](const std::vector<ScoreEntry>& fresh) {
                 // Scores other processes took: the loop alone touches the table.
                 asio::post(io, [this, fresh] { table.Reset(fresh); });
             }),
      maxFrameLength(RequestParser::MaxPayload(settings.maxPairs)) {}

// The writer's callbacks capture this, so it is stopped before any member is destroyed, even if
// Stop was not called.
HighscoreServer::~HighscoreServer() {
    writer.Stop();
}

void HighscoreServer::Log(const std::string& peer, const std::string& text) {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    engine::Log::Info(std::string(stamp) + " " + peer + " " + text);
}

std::string HighscoreServer::AddressKey(const asio::ip::address& address) {
    if (address.is_v4()) {
        return address.to_string();
    }
    asio::ip::address_v6 v6 = address.to_v6();
    // An IPv4 client that arrives on an IPv6 socket has a mapped address; unwrapping it gives the
    // same key as a plain IPv4 connection and keeps such clients from sharing one /64.
    if (v6.is_v4_mapped()) {
        return asio::ip::make_address_v4(asio::ip::v4_mapped, v6).to_string();
    }
    asio::ip::address_v6::bytes_type bytes = v6.to_bytes();
    // Clearing the lower 64 bits gives all addresses of one /64 the same key, so changing the host
    // part brings no new allowance.
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    return asio::ip::address_v6(bytes).to_string() + "/64";
}

bool HighscoreServer::Start(std::string& error) {
    std::vector<ScoreEntry> ranked;
    // The table is filled before listening starts, so the first GET already sees the stored
    // ranking.
    if (!store.Top(settings.tableSize, ranked, error)) {
        return false;
    }
    table.Reset(std::move(ranked));
    storedAtStart = store.Count();
    asio::error_code failure;
    asio::ip::address address = asio::ip::make_address(settings.bind, failure);
    if (failure) {
        error = "bad bind address " + settings.bind + ": " + failure.message();
        return false;
    }
    if (!Listen(acceptor, address, settings.port, error) ||
        !Listen(webAcceptor, address, settings.webPort, error)) {
        return false;
    }
    // Asked from the sockets, since a configured port of 0 lets the system choose one.
    port = acceptor.local_endpoint().port();
    webPort = webAcceptor.local_endpoint().port();
    lastRefusalFlush = std::chrono::steady_clock::now();
    // From here on only the writer thread touches the store.
    writer.Start();
    ArmRefusalTimer();
    Accept(acceptor, false);
    Accept(webAcceptor, true);
    return true;
}

bool HighscoreServer::Listen(asio::ip::tcp::acceptor& listener, const asio::ip::address& address,
                             std::uint16_t at, std::string& error) {
    asio::error_code failure;
    asio::ip::tcp::endpoint endpoint(address, at);
    listener.open(endpoint.protocol(), failure);
    if (!failure) {
        // Set before bind, so that a restarted server can take its port again while old
        // connections are still in TIME_WAIT. Each step runs only if the one before it succeeded,
        // which keeps the first error for the message.
        listener.set_option(asio::ip::tcp::acceptor::reuse_address(true), failure);
    }
    if (!failure) {
        listener.bind(endpoint, failure);
    }
    if (!failure) {
        listener.listen(asio::socket_base::max_listen_connections, failure);
    }
    if (failure) {
        error = "cannot listen on " + settings.bind + ":" + std::to_string(at) + ": " + failure.message();
        return false;
    }
    return true;
}

void HighscoreServer::ArmRefusalTimer() {
    refusalTimer.expires_after(std::chrono::milliseconds(settings.refusalLogMillis));
    refusalTimer.async_wait([this](const asio::error_code& error) {
        // Cancelling the timer delivers an error, which ends the chain; stopping also catches a
        // handler that was already queued when Stop ran.
        if (!error && !stopping) {
            FlushRefusals();
            ArmRefusalTimer();
        }
    });
}

void HighscoreServer::FlushRefusals() {
    auto now = std::chrono::steady_clock::now();
    if (!refusals.Empty()) {
        refusals.Flush(std::chrono::duration<double>(now - lastRefusalFlush).count(),
                       [](const std::string& peer, const std::string& text) { Log(peer, text); });
    }
    // Moved on even when nothing was refused, so the next summary's duration covers just its own
    // interval.
    lastRefusalFlush = now;
}

void HighscoreServer::Accept(asio::ip::tcp::acceptor& listener, bool web) {
    listener.async_accept(
        [this, &listener, web](const asio::error_code& error, asio::ip::tcp::socket socket) {
            // Closing the acceptor completes the pending accept with an error, which must be
            // neither logged nor retried during shutdown.
            if (stopping) {
                return;
            }
            if (error) {
                // Out of descriptors or similar: try again shortly instead of spinning or giving up.
                Log("-", "accept failed: " + error.message());
                // Each listener has its own timer, because setting a shared one again would cancel
                // the other listener's wait and leave it no longer accepting.
                asio::steady_timer& retry = web ? webAcceptRetry : acceptRetry;
                retry.expires_after(std::chrono::milliseconds(100));
                retry.async_wait([this, &listener, web](const asio::error_code& cancelled) {
                    if (!cancelled && !stopping) {
                        Accept(listener, web);
                    }
                });
                return;
            }
            Admit(std::move(socket), web);
            Accept(listener, web);
        });
}

// Applies the limits in order: connection rate, connections per address, then the total, where an
// idle session may be closed to make room. Only a socket that passes them all gets a session and
// is counted.
void HighscoreServer::Admit(asio::ip::tcp::socket socket, bool web) {
    asio::error_code ignored;
    asio::ip::tcp::endpoint remote = socket.remote_endpoint(ignored);
    if (ignored) {
        return;  // gone before it was accepted
    }
    std::string key = AddressKey(remote.address());
    if (!limiter.Allow(key)) {
        refusals.Count(key, "connections rate limited");
        socket.close(ignored);
        return;
    }
    if (perAddress[key] >= settings.maxPerAddress) {
        refusals.Count(key, "connections over the per-address cap");
        socket.close(ignored);
        return;
    }
    if (sessions.size() >= static_cast<std::size_t>(settings.maxConnections) && !EvictOldest()) {
        refusals.Count(key, "connections over the server's cap");
        // The cap check above created a zero entry for a new address; without this, refused
        // addresses would pile up in the map.
        if (perAddress[key] == 0) {
            perAddress.erase(key);
        }
        socket.close(ignored);
        return;
    }
    socket.set_option(asio::ip::tcp::no_delay(true), ignored);
    std::string peer = remote.address().to_string() + ":" + std::to_string(remote.port());
    // Serials only grow, so the ordered session map runs from the oldest connection to the newest,
    // as EvictOldest needs.
    auto session = std::make_shared<Session>(std::move(socket), *this, peer, key, ++nextSerial, web);
    // Registered and counted before it starts, so that a session that ends early finds its entries
    // in Forget. The map's weak pointer does not keep the session alive.
    sessions[session->Serial()] = session;
    ++perAddress[key];
    session->Start();
}

bool HighscoreServer::EvictOldest() {
    // A full server gives the oldest idle connection's slot to the newcomer: a flood of slow
    // connections then only ever holds slots that honest clients can take back.
    for (auto& [serial, weak] : sessions) {
        auto session = weak.lock();
        if (session && !session->Busy()) {
            refusals.Count(session->Address(), "connections closed for newer ones");
            session->Close("");
            // Leaves the loop right after closing, because a session that is forgotten changes the
            // map being walked.
            return true;
        }
    }
    return false;
}

void HighscoreServer::Serve(const std::shared_ptr<Session>& session, RequestParser::Request request) {
    using Kind = RequestParser::Kind;
    const bool isGet = request.kind == Kind::GET || request.kind == Kind::BAD_GET;
    // These kinds get no reply code and are closed before the limiter is asked, so they use up
    // none of the address's allowance.
    if (request.kind == Kind::UNKNOWN || request.kind == Kind::KEEP_ALIVE) {
        session->Close(request.error);
        return;
    }
    // The same limiter also counts new connections, so connecting and sending one GET asks it
    // twice under one key.
    if (!limiter.Allow(session->Address())) {
        refusals.Count(session->Address(), isGet ? "GET rate limited" : "PUT rate limited");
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
            // Submissions come through Submit, parsed on the writer thread.
            session->Close("submission outside the writer");
            return;
    }
}

void HighscoreServer::Submit(const std::shared_ptr<Session>& session, std::vector<std::uint8_t> payload) {
    if (!limiter.Allow(session->Address())) {
        refusals.Count(session->Address(), "PUT rate limited");
        session->Answer(Code(SERVER_PUT_SCORE_ERROR));
        return;
    }
    // Bounds the memory held by waiting submissions when the disk is slow. With a limit of 1000
    // and 900 bytes queued, a payload of 100 is taken and one of 101 is refused.
    if (writer.Queued() + payload.size() > static_cast<std::size_t>(settings.maxQueuedBytes)) {
        Log(session->Peer(),
            "PUT refused: " + std::to_string(writer.Queued()) + " bytes of scores wait for the disk");
        session->Answer(Code(SERVER_PUT_SCORE_ERROR));
        return;
    }
    // A weak pointer lets a client disconnect while its scores wait; they are still stored, and
    // only the answer is dropped.
    std::weak_ptr<Session> weak = session;
    writer.Submit(std::move(payload), settings.maxPairs,
                  [this, weak](const RequestParser::Request& request, bool ok, const std::string& error,
                               const std::vector<ScoreEntry>* fresh) {
                      // Runs on the writer thread: the answer is written by the loop.
                      std::optional<std::vector<ScoreEntry>> copy;
                      if (fresh != nullptr) {
                          // fresh is only borrowed for this callback, and the posted task runs
                          // later, so the list is copied.
                          copy = *fresh;
                      }
                      asio::post(io, [this, weak, request, ok, error, copy] {
                          Stored(weak, request, ok, error, copy ? &*copy : nullptr);
                      });
                  });
}

void HighscoreServer::Stored(const std::weak_ptr<Session>& weak, const RequestParser::Request& request,
                             bool ok, const std::string& error, const std::vector<ScoreEntry>* fresh) {
    const std::vector<ScoreEntry>& scores = request.scores;
    // Any other kind means the payload did not parse as a submission, so the table stays as it is.
    if (request.kind != RequestParser::Kind::PUT) {
        if (auto session = weak.lock()) {
            Log(session->Peer(), "PUT refused: " + request.error);
            session->Answer(Code(SERVER_PUT_SCORE_ERROR));
        }
        return;
    }
    if (ok) {
        // A table read back from the store replaces the one in memory; without one, just this
        // request's scores are merged in.
        if (fresh != nullptr) {
            table.Reset(*fresh);
        } else {
            table.Insert(scores);
        }
    }
    // Checked only after the table update, so the scores of a client that has left still show up
    // for others.
    auto session = weak.lock();
    if (!session) {
        return;
    }
    if (!ok) {
        Log(session->Peer(), "PUT failed: " + error);
        session->Answer(Code(SERVER_PUT_SCORE_ERROR));
        return;
    }
    // Only now, with the scores committed, does the client learn that they were taken.
    Log(session->Peer(), "PUT " + std::to_string(scores.size()) + " scores stored, top score " +
                             std::to_string(scores.front().score) + " by \"" +
                             NicknameRules::Escape(scores.front().nick) + "\"");
    // Built after the update, so the client sees its own scores wherever they rank.
    session->Answer(table.Reply());
}

void HighscoreServer::Forget(const Session* session) {
    sessions.erase(session->Serial());
    auto count = perAddress.find(session->Address());
    // The entry may be gone already, since Stop clears the counts. Erasing it at zero keeps the
    // map to addresses with open connections.
    if (count != perAddress.end() && --count->second <= 0) {
        perAddress.erase(count);
    }
}

void HighscoreServer::Stop() {
    // Set first, so that handlers still queued on the loop see it and neither accept nor re-arm a
    // timer.
    stopping = true;
    asio::error_code ignored;
    acceptor.close(ignored);
    webAcceptor.close(ignored);
    acceptRetry.cancel();
    webAcceptRetry.cancel();
    refusalTimer.cancel();
    // Walks a copy, because closing a session can lead to Forget, which erases from sessions.
    auto open = sessions;
    for (auto& [serial, weak] : open) {
        if (auto session = weak.lock()) {
            session->Close("");
        }
    }
    sessions.clear();
    perAddress.clear();
    writer.Stop();
    // The timer no longer fires, so refusals since its last run, including those from the shutdown
    // itself, are logged here.
    FlushRefusals();
}
