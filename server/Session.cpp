#include "server/Session.h"

#include "server/HighscoreServer.h"
#include "server/RequestParser.h"

Session::Session(asio::ip::tcp::socket socketIn, HighscoreServer& serverIn, std::string peerIn,
                 std::string addressIn, std::uint64_t serialIn)
    : socket(std::move(socketIn)),
      idleTimer(socket.get_executor()),
      firstRequestTimer(socket.get_executor()),
      lifetimeTimer(socket.get_executor()),
      server(serverIn),
      peer(std::move(peerIn)),
      address(std::move(addressIn)),
      serial(serialIn),
      // The first frame must be the 2-byte service id: nothing longer is buffered before it.
      reader(2) {}

void Session::Start() {
    const ServerSettings& settings = server.Settings();
    StartTimer(firstRequestTimer, settings.firstRequestMillis, "no request in time", true);
    StartTimer(lifetimeTimer, settings.maxLifetimeMillis, "lifetime over", false);
    ArmIdleTimer();
    ReadMore();
}

void Session::Close(const std::string& why) {
    if (closed) {
        return;
    }
    closed = true;
    if (!why.empty()) {
        HighscoreServer::Log(peer, "closed: " + why);
    }
    asio::error_code ignored;
    socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
    idleTimer.cancel();
    firstRequestTimer.cancel();
    lifetimeTimer.cancel();
    server.Forget(this);
}

void Session::StartTimer(asio::steady_timer& timer, int millis, const char* why, bool onlyBeforeRequest) {
    timer.expires_after(std::chrono::milliseconds(millis));
    timer.async_wait([self = shared_from_this(), why, onlyBeforeRequest](const asio::error_code& error) {
        if (!error && !(onlyBeforeRequest && self->requested)) {
            self->Close(why);
        }
    });
}

void Session::ArmIdleTimer() {
    // A whole frame must arrive within the idle timeout; the client's keep-alive keeps it open.
    std::uint64_t generation = ++timerGeneration;
    idleTimer.expires_after(std::chrono::milliseconds(server.Settings().idleTimeoutMillis));
    idleTimer.async_wait([self = shared_from_this(), generation](const asio::error_code& error) {
        if (!error && generation == self->timerGeneration) {
            self->Close("idle timeout");
        }
    });
}

void Session::ReadMore() {
    if (closed || reading) {
        return;
    }
    reading = true;
    socket.async_read_some(
        asio::buffer(input), [self = shared_from_this()](const asio::error_code& error, std::size_t got) {
            self->reading = false;
            if (self->closed) {
                return;
            }
            if (error) {
                bool cut = error == asio::error::eof && self->reader.InFrame();
                self->Close(error == asio::error::eof ? (cut ? "frame cut short" : "") : error.message());
                return;
            }
            self->inputStart = 0;
            self->inputEnd = got;
            self->Process();
        });
}

void Session::Process() {
    while (!closed && !busy) {
        if (inputStart == inputEnd) {
            ReadMore();
            return;
        }
        std::size_t taken = 0;
        FrameReader::Status status =
            reader.Feed(std::span(input.data() + inputStart, inputEnd - inputStart), taken);
        inputStart += taken;
        if (status == FrameReader::Status::BAD_LENGTH) {
            Close(identified ? "bad frame length " + std::to_string(reader.AnnouncedLength())
                             : "first frame of " + std::to_string(reader.AnnouncedLength()) +
                                   " bytes is no service id");
            return;
        }
        if (status == FrameReader::Status::FRAME) {
            ArmIdleTimer();
            Handle(reader.TakeFrame());
        }
    }
}

bool Session::Handle(std::vector<std::uint8_t> payload) {
    if (!identified) {
        if (payload.size() != 2) {
            Close("first frame of " + std::to_string(payload.size()) + " bytes is no service id");
            return true;
        }
        std::int16_t serviceId = static_cast<std::int16_t>(payload[0] << 8 | payload[1]);
        if (serviceId != SERVICE_ID) {
            Close("unknown service id " + std::to_string(serviceId));
            return true;
        }
        identified = true;
        reader.SetMaxLength(static_cast<std::uint32_t>(server.MaxFrameLength()));
        return true;
    }
    if (payload.size() >= 2 && payload[0] == 0 && payload[1] == 2) {
        // A submission is parsed with its commit, off the event loop.
        requested = true;
        busy = true;
        server.Submit(shared_from_this(), std::move(payload));
        return false;
    }
    RequestParser::Request request = RequestParser::Parse(payload, server.Settings().maxPairs);
    if (request.kind == RequestParser::Kind::KEEP_ALIVE) {
        return true;
    }
    if (request.kind != RequestParser::Kind::UNKNOWN) {
        requested = true;
    }
    busy = true;
    server.Serve(shared_from_this(), std::move(request));
    return false;
}

void Session::Answer(const std::vector<std::uint8_t>& payload) {
    if (closed) {
        return;
    }
    std::uint32_t length = static_cast<std::uint32_t>(payload.size());
    frame = {static_cast<std::uint8_t>(length >> 24), static_cast<std::uint8_t>(length >> 16),
             static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)};
    frame.insert(frame.end(), payload.begin(), payload.end());
    // The idle timer also bounds a client that stops reading its answer.
    ArmIdleTimer();
    asio::async_write(socket, asio::buffer(frame),
                      [self = shared_from_this()](const asio::error_code& error, std::size_t) {
                          if (error) {
                              self->Close(error.message());
                              return;
                          }
                          self->busy = false;
                          self->Process();
                      });
}
