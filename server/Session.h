#pragma once
// One client connection of korvane-server: reads the service-id frame, then one request frame at
// a time, answers it and reads the next. Bytes are read as they arrive into a small buffer and
// framed by a FrameReader, so an announced length costs memory only once its body comes. Closed
// on a bad frame, an unknown service id or code, no whole frame within the idle timeout, no
// request within the first-request time, the end of its lifetime, or when the server stops or
// needs the slot. Runs on the server's event loop only.
//
// A session of the web port speaks WebSocket first (WebSocketHandshake, then WebSocketFrames): each
// binary message carries exactly one of those frames, and its answers go out as binary messages of
// one frame each; it is also closed when its handshake is not done within the handshake time.
// Past that thin layer it is served by the same code, limits and timers as TCP.

#include <array>
#include <asio.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "net/FrameReader.h"
#include "net/Protocol.h"
#include "server/WebSocketFrames.h"
#include "server/WebSocketHandshake.h"

class HighscoreServer;

class Session : public std::enable_shared_from_this<Session> {
public:
    static constexpr std::int16_t SERVICE_ID = Protocol::SERVICE_ID;

    /// web: the connection came to the web port and speaks WebSocket.
    Session(asio::ip::tcp::socket socket, HighscoreServer& server, std::string peer, std::string address,
            std::uint64_t serial, bool web);

    void Start();
    /// Closes the socket once; why goes to the log (empty: no line). A WebSocket gets a close
    /// frame first: webCode, or by default 1008 with a reason and 1001 (going away) without.
    void Close(const std::string& why, std::uint16_t webCode = 0);
    /// Sends the answer frame, then goes on with the next request (nothing once closed).
    void Answer(const std::vector<std::uint8_t>& payload);
    const std::string& Peer() const { return peer; }
    /// The address key the per-address limits count under.
    const std::string& Address() const { return address; }
    std::uint64_t Serial() const { return serial; }
    /// True while a request of this session is being served (its answer not yet written).
    bool Busy() const { return busy; }
    bool Closed() const { return closed; }

private:
    void ReadMore();
    /// Frames what was read and not yet framed; stops while a request is being served or bytes
    /// are being written.
    void Process();
    /// Frames stream bytes (the whole input on TCP, a message's bytes on WebSocket); returns how
    /// many it took.
    std::size_t FeedFrames(std::span<const std::uint8_t> bytes);
    /// One step of the WebSocket layer over the unread input; returns the bytes it took.
    std::size_t FeedWebSocket(std::span<std::uint8_t> bytes);
    /// Handles one whole frame; false when it started serving a request (wait for its answer).
    bool Handle(std::vector<std::uint8_t> frame);
    /// Writes bytes, then reads on (no thenClose) or closes with that reason (empty: no line).
    void Write(std::vector<std::uint8_t> bytes, std::optional<std::string> thenClose);
    void ArmIdleTimer();
    void StartTimer(asio::steady_timer& timer, int millis, const char* why, bool onlyBeforeRequest);

    asio::ip::tcp::socket socket;
    asio::steady_timer idleTimer;
    asio::steady_timer firstRequestTimer;
    asio::steady_timer lifetimeTimer;
    asio::steady_timer handshakeTimer;
    HighscoreServer& server;
    std::string peer;     ///< "address:port" for the log
    std::string address;  ///< for the per-address limits
    std::uint64_t serial;
    FrameReader reader;
    std::array<std::uint8_t, 4096> input{};
    std::size_t inputStart = 0;
    std::size_t inputEnd = 0;
    std::vector<std::uint8_t> output;  ///< the bytes being written
    std::uint64_t timerGeneration = 0;
    const bool web;
    WebSocketHandshake handshake;
    WebSocketFrames webFrames{6};
    /// The frame a WebSocket message carried, held until the message ends.
    std::optional<std::vector<std::uint8_t>> heldFrame;
    bool upgraded = false;      ///< the WebSocket handshake is done
    bool webCloseSent = false;  ///< a close frame went out
    bool identified = false;
    bool requested = false;
    bool busy = false;
    bool reading = false;
    bool writing = false;
    bool closed = false;
};
