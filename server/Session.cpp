/*
 * Drives one connection as a chain of asynchronous reads and writes on the event loop. Bytes read
 * into input pass through Process to the frame reader, on the web port by way of the WebSocket
 * layer, and each whole frame reaches Handle. A request sets busy, which halts Process until
 * Answer has written the reply; the write's completion then resumes with the bytes still unread.
 * Pending handlers hold a shared pointer to the session, so it outlives them, and they check
 * closed or an error code before acting.
 */
#include "server/Session.h"

#include "server/HighscoreServer.h"
#include "server/RequestParser.h"

namespace {

/// A WebSocket message of the first frame: its header and the 2-byte service id.
constexpr std::uint64_t FIRST_MESSAGE_BYTES = 6;

}  // namespace

// The timers take their executor from the socket member, so socket has to be declared, and thus
// initialized, before them.
Session::Session(asio::ip::tcp::socket socketIn, HighscoreServer& serverIn, std::string peerIn,
                 std::string addressIn, std::uint64_t serialIn, bool webIn)
    : socket(std::move(socketIn)),
      idleTimer(socket.get_executor()),
      firstRequestTimer(socket.get_executor()),
      lifetimeTimer(socket.get_executor()),
      handshakeTimer(socket.get_executor()),
      server(serverIn),
      peer(std::move(peerIn)),
      address(std::move(addressIn)),
      serial(serialIn),
      // The first frame must be the 2-byte service id: nothing longer is buffered before it.
      reader(2),
      web(webIn),
      webFrames(FIRST_MESSAGE_BYTES) {}

// The session must already be owned by a shared_ptr, since the handlers armed here call
// shared_from_this; that is why this work is not done in the constructor.
void Session::Start() {
    const ServerSettings& settings = server.Settings();
    StartTimer(firstRequestTimer, settings.firstRequestMillis, "no request in time", true);
    StartTimer(lifetimeTimer, settings.maxLifetimeMillis, "lifetime over", false);
    if (web) {
        handshakeTimer.expires_after(std::chrono::milliseconds(settings.webHandshakeMillis));
        handshakeTimer.async_wait([self = shared_from_this()](const asio::error_code& error) {
            // A cancelled wait arrives with an error. The upgraded check covers an expiry that was
            // already queued when the handshake finished.
            if (!error && !self->upgraded) {
                self->Close("no WebSocket handshake in time");
            }
        });
    }
    ArmIdleTimer();
    ReadMore();
}

// Later calls return at once, so several failing handlers may each call it. The flag is set before
// the socket and timers are torn down, and handlers that run afterwards see it and stop.
void Session::Close(const std::string& why, std::uint16_t webCode) {
    if (closed) {
        return;
    }
    closed = true;
    if (!why.empty()) {
        HighscoreServer::Log(peer, "closed: " + why);
    }
    asio::error_code ignored;
    if (upgraded && !webCloseSent && !writing) {
        // A close frame is a few bytes that the socket's buffer takes at once; it is sent without
        // waiting, and not at all in the middle of another write.
        if (webCode == 0) {
            // With no code given, a reason means the peer broke a rule, and an empty reason means
            // an ordinary end.
            webCode =
                why.empty() ? WebSocketFrames::CLOSE_GOING_AWAY : WebSocketFrames::CLOSE_POLICY_VIOLATION;
        }
        std::vector<std::uint8_t> closeFrame = WebSocketFrames::Close(webCode);
        // Non-blocking mode keeps this synchronous write from stalling the event loop when the
        // socket's buffer is full; the result is ignored because the socket closes next anyway.
        socket.non_blocking(true, ignored);
        socket.write_some(asio::buffer(closeFrame), ignored);
        webCloseSent = true;
    }
    socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
    idleTimer.cancel();
    firstRequestTimer.cancel();
    lifetimeTimer.cancel();
    handshakeTimer.cancel();
    server.Forget(this);
}

// The handler keeps why as a bare pointer, so it must outlive the timer; Start passes string
// literals. With onlyBeforeRequest the timer is not cancelled by a request: it still expires, but
// does nothing once requested is set.
void Session::StartTimer(asio::steady_timer& timer, int millis, const char* why, bool onlyBeforeRequest) {
    timer.expires_after(std::chrono::milliseconds(millis));
    timer.async_wait([self = shared_from_this(), why, onlyBeforeRequest](const asio::error_code& error) {
        if (!error && !(onlyBeforeRequest && self->requested)) {
            self->Close(why);
        }
    });
}

// Setting a new expiry cancels the pending wait, but a handler already queued still runs without
// an error. The generation number exposes it: after a second arming, the handler holding 1 finds 2
// and does nothing.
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

// One read at a time, because they share the input buffer.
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
                // A stream that ends between frames is a normal goodbye and gets no log line;
                // inside a frame it is logged as cut short.
                bool cut = error == asio::error::eof && self->reader.InFrame();
                self->Close(error == asio::error::eof ? (cut ? "frame cut short" : "") : error.message());
                return;
            }
            // Overwriting the indexes loses nothing: a new read starts only when the previous
            // bytes have been used up.
            self->inputStart = 0;
            self->inputEnd = got;
            self->Process();
        });
}

// Requests are served strictly one after another. If one read brings two, the first sets busy and
// ends the loop, and the second waits in input until the first answer is written. No further read
// is started meanwhile, which also holds back a client that sends too fast.
void Session::Process() {
    while (!closed && !busy && !writing) {
        if (inputStart == inputEnd) {
            ReadMore();
            return;
        }
        // The span is writable because the WebSocket layer unmasks the payload in place.
        std::span<std::uint8_t> rest(input.data() + inputStart, inputEnd - inputStart);
        inputStart += web ? FeedWebSocket(rest) : FeedFrames(rest);
    }
}

// Takes bytes up to the end of one frame at most on success, and the reader keeps a partial frame
// for the next call. Before identification the reader's limit is 2 bytes, so a longer announced
// length fails here and gets its own message.
std::size_t Session::FeedFrames(std::span<const std::uint8_t> bytes) {
    std::size_t taken = 0;
    FrameReader::Status status = reader.Feed(bytes, taken);
    if (status == FrameReader::Status::BAD_LENGTH) {
        Close(identified
                  ? "bad frame length " + std::to_string(reader.AnnouncedLength())
                  : "first frame of " + std::to_string(reader.AnnouncedLength()) + " bytes is no service id",
              WebSocketFrames::CLOSE_PROTOCOL_ERROR);
    } else if (status == FrameReader::Status::FRAME) {
        if (web) {
            // Served once its message has ended with it.
            heldFrame = reader.TakeFrame();
        } else {
            ArmIdleTimer();
            Handle(reader.TakeFrame());
        }
    }
    return taken;
}

// Until the upgrade, bytes go to the handshake; those it does not take stay in input and are read
// as WebSocket frames once the reply is written.
std::size_t Session::FeedWebSocket(std::span<std::uint8_t> bytes) {
    std::size_t taken = 0;
    if (!upgraded) {
        WebSocketHandshake::Status status = handshake.Feed(bytes, taken);
        const std::string& reply = handshake.Reply();
        if (status == WebSocketHandshake::Status::ACCEPTED) {
            upgraded = true;
            handshakeTimer.cancel();
            // Copied before handshake is replaced below, since reply may refer to its content.
            std::vector<std::uint8_t> answer(reply.begin(), reply.end());
            handshake = WebSocketHandshake();  // the request's bytes are no longer needed
            Write(std::move(answer), std::nullopt);
        } else if (status == WebSocketHandshake::Status::REFUSED) {
            Write(std::vector<std::uint8_t>(reply.begin(), reply.end()),
                  "WebSocket handshake refused: " + handshake.Error());
        }
        return taken;
    }
    WebSocketFrames::Result result = webFrames.Feed(bytes, taken);
    switch (result.event) {
        case WebSocketFrames::Event::DATA: {
            // A message carries exactly one frame: no more, no less.
            std::span<const std::uint8_t> rest = result.data;
            // A frame may be spread over several DATA events, with the reader holding the part so
            // far. For a message of 4 length bytes and a 2-byte body, the first pass takes 6 and
            // holds the frame; a seventh byte would come round again, find heldFrame set and
            // close.
            while (!rest.empty() && !closed) {
                if (heldFrame) {
                    Close("WebSocket message holds more than one frame",
                          WebSocketFrames::CLOSE_PROTOCOL_ERROR);
                    break;
                }
                rest = rest.subspan(FeedFrames(rest));
            }
            if (result.messageEnd && !closed) {
                // The message was empty or ended in the middle of a frame.
                if (!heldFrame) {
                    Close("WebSocket message of " + std::to_string(webFrames.MessageBytes()) +
                              " bytes holds no whole frame",
                          WebSocketFrames::CLOSE_PROTOCOL_ERROR);
                    break;
                }
                std::vector<std::uint8_t> payload = std::move(*heldFrame);
                // A moved-from optional still counts as holding a value, so without this reset the
                // next message would be refused as a second frame.
                heldFrame.reset();
                ArmIdleTimer();
                Handle(std::move(payload));
            }
            break;
        }
        case WebSocketFrames::Event::PING:
            Write(WebSocketFrames::Pong(result.data), std::nullopt);
            break;
        case WebSocketFrames::Event::CLOSE:
            // Marked before the write, so Close does not send a second close frame. The empty
            // reason passed below closes without a log line.
            webCloseSent = true;
            Write(WebSocketFrames::Close(result.code), std::string());
            break;
        case WebSocketFrames::Event::FAILED:
            Close(result.error, result.code);
            break;
        case WebSocketFrames::Event::NEED_MORE:
            break;
    }
    return taken;
}

// Returns true when no answer is pending, which includes the cases where it closed the connection.
bool Session::Handle(std::vector<std::uint8_t> payload) {
    if (!identified) {
        if (payload.size() != 2) {
            Close("first frame of " + std::to_string(payload.size()) + " bytes is no service id");
            return true;
        }
        // High byte first: bytes 1 and 2 give 258.
        std::int16_t serviceId = static_cast<std::int16_t>(payload[0] << 8 | payload[1]);
        if (serviceId != SERVICE_ID) {
            Close("unknown service id " + std::to_string(serviceId));
            return true;
        }
        identified = true;
        // Both limits were sized for the service id and now grow to the largest request. The
        // WebSocket one is 4 higher, for the length prefix that travels inside the message.
        reader.SetMaxLength(static_cast<std::uint32_t>(server.MaxFrameLength()));
        webFrames.SetMaxMessage(server.MaxFrameLength() + 4);
        return true;
    }
    // The first two bytes are the request code, high byte first; code 2 is a submission.
    if (payload.size() >= 2 && payload[0] == 0 && payload[1] == 2) {
        // A submission is parsed with its commit, off the event loop.
        requested = true;
        busy = true;
        server.Submit(shared_from_this(), std::move(payload));
        return false;
    }
    RequestParser::Request request = RequestParser::Parse(payload, server.Settings().maxPairs);
    // A keep-alive leaves requested unset, so it renews the idle timer but cannot hold off the
    // first-request timer. An unknown code leaves it unset too, but still goes to the server
    // below.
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

// The bytes are kept in output because async_write needs them until it completes, so only one
// write may run at a time. An empty string in thenClose still closes; only nullopt reads on.
void Session::Write(std::vector<std::uint8_t> bytes, std::optional<std::string> thenClose) {
    output = std::move(bytes);
    writing = true;
    asio::async_write(socket, asio::buffer(output),
                      [self = shared_from_this(), thenClose](const asio::error_code& error, std::size_t) {
                          // Cleared before the calls to Close below, which sends no close frame
                          // while writing is set.
                          self->writing = false;
                          if (self->closed) {
                              return;
                          }
                          if (error) {
                              self->Close(error.message());
                              return;
                          }
                          if (thenClose) {
                              self->Close(*thenClose);
                              return;
                          }
                          // Only now may the next request be framed, starting with what is left in
                          // input.
                          self->busy = false;
                          self->Process();
                      });
}

void Session::Answer(const std::vector<std::uint8_t>& payload) {
    if (closed) {
        return;
    }
    // The answer is prefixed with its length in 4 bytes, high byte first: 300 becomes 00 00 01 2C.
    std::uint32_t length = static_cast<std::uint32_t>(payload.size());
    std::vector<std::uint8_t> frame = {
        static_cast<std::uint8_t>(length >> 24), static_cast<std::uint8_t>(length >> 16),
        static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)};
    frame.insert(frame.end(), payload.begin(), payload.end());
    // The idle timer also bounds a client that stops reading its answer.
    ArmIdleTimer();
    Write(web ? WebSocketFrames::Binary(frame) : std::move(frame), std::nullopt);
}
