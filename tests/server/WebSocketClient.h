#pragma once
// A raw WebSocket client of korvane-server's web port for the server tests, over a TestClient's
// socket: does the opening handshake (or sends any request), sends masked frames (or unmasked,
// fragmented, of any opcode and announced length) and reads the server's frames back, checking
// that each is final and unmasked and that a binary message holds exactly one protocol frame.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TestClient.h"

class WebSocketClient {
public:
    using Bytes = TestClient::Bytes;

    static constexpr int TEXT = 1;
    static constexpr int BINARY = 2;
    static constexpr int CONTINUATION = 0;
    static constexpr int CLOSE = 8;
    static constexpr int PING = 9;
    static constexpr int PONG = 10;

    struct Frame {
        int opcode = -1;
        Bytes payload;
    };

    /// Connects to 127.0.0.1:port; with upgrade it also does the handshake, and with identify it
    /// then sends the service-id frame of service 2.
    explicit WebSocketClient(std::uint16_t port, bool upgrade = true, bool identify = true);

    /// True once the server answered the handshake with 101 and the right Sec-WebSocket-Accept.
    bool Upgraded() const { return upgraded; }
    /// A browser's upgrade request for key, with extra header lines (each ending in CR LF).
    static std::string Request(const std::string& key = "dGhlIHNhbXBsZSBub25jZQ==",
                               const std::string& extra = "");
    /// Sends request and returns the server's answer header (empty when it closed without one).
    std::string Handshake(const std::string& request);

    void SendRaw(const Bytes& bytes) { socket.SendRaw(bytes); }
    /// One WebSocket frame; announced replaces the payload's length in the header.
    void SendWebFrame(int opcode, const Bytes& payload, bool final = true, bool masked = true,
                      std::optional<std::uint64_t> announced = std::nullopt);
    /// A binary message holding one protocol frame of payload, as the game's browser build sends it.
    void SendFrame(const Bytes& payload);
    /// The server's next frame, or none when it closed (or sent a frame it should not).
    std::optional<Frame> ReadWebFrame();
    /// The protocol payload of the server's next message, or none when it closed or the message
    /// was not one binary message of exactly one frame.
    std::optional<Bytes> ReadFrame();
    /// The code of the close frame the server sends before it closes (-1: it closed without one).
    int CloseCode();
    /// True when the server closes the connection, with or without a close frame, sending nothing else.
    bool ClosedByServer() { return CloseCode() != -2; }

private:
    TestClient socket;
    bool upgraded = false;
};
