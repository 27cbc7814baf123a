#include "server/Session.h"

#include "server/HighscoreServer.h"
#include "server/RequestParser.h"

Session::Session(asio::ip::tcp::socket socketIn, HighscoreServer& serverIn, std::string peerIn,
                 std::string addressIn)
    : socket(std::move(socketIn)),
      idleTimer(socket.get_executor()),
      server(serverIn),
      peer(std::move(peerIn)),
      address(std::move(addressIn)) {}

void Session::Start() {
    ReadHeader();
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
    server.Forget(this);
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

void Session::ReadHeader() {
    if (closed) {
        return;
    }
    ArmIdleTimer();
    asio::async_read(
        socket, asio::buffer(header),
        [self = shared_from_this()](const asio::error_code& error, std::size_t) {
            if (error) {
                self->Close(error == asio::error::eof ? "" : error.message());
                return;
            }
            std::uint32_t length = static_cast<std::uint32_t>(self->header[0]) << 24 | self->header[1] << 16 |
                                   self->header[2] << 8 | self->header[3];
            if ((self->header[0] & 0x80) != 0 || length > self->server.MaxFrameLength()) {
                self->Close("bad frame length " + std::to_string(length));
                return;
            }
            if (!self->identified && length != 2) {
                self->Close("first frame of " + std::to_string(length) + " bytes is no service id");
                return;
            }
            self->ReadBody(length);
        });
}

void Session::ReadBody(std::uint32_t length) {
    body.resize(length);
    asio::async_read(socket, asio::buffer(body),
                     [self = shared_from_this()](const asio::error_code& error, std::size_t) {
                         if (error) {
                             self->Close("frame cut short");
                             return;
                         }
                         self->Handle();
                     });
}

void Session::Handle() {
    if (!identified) {
        std::int16_t serviceId = static_cast<std::int16_t>(body[0] << 8 | body[1]);
        if (serviceId != SERVICE_ID) {
            Close("unknown service id " + std::to_string(serviceId));
            return;
        }
        identified = true;
        ReadHeader();
        return;
    }
    RequestParser::Request request = RequestParser::Parse(body, server.Settings().maxPairs);
    if (request.kind == RequestParser::Kind::KEEP_ALIVE) {
        ReadHeader();
        return;
    }
    server.Serve(shared_from_this(), std::move(request));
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
                          self->ReadHeader();
                      });
}
