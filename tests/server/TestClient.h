#pragma once
// A raw TCP client of the highscore protocol for the server tests: sends any bytes (well-formed
// or not) and reads whole frames back, or sees the server close the connection.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/ScoreEntry.h"

class TestClient {
public:
    using Bytes = std::vector<std::uint8_t>;

    /// Connects to 127.0.0.1:port from source (a loopback address such as "127.0.0.2"; empty:
    /// the system's choice); with identify, also sends the service-id frame of service 2.
    explicit TestClient(std::uint16_t port, bool identify = true, const std::string& source = {});
    ~TestClient();
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    bool Connected() const { return fd >= 0; }
    void SendRaw(const Bytes& bytes);
    /// A frame holding payload.
    void SendFrame(const Bytes& payload);
    /// Reads exactly count bytes; false when the server closed first (or nothing came within 10 s).
    bool Read(std::uint8_t* into, std::size_t count);
    /// The next frame's payload, or none when the server closed (or nothing came within 10 s).
    std::optional<Bytes> ReadFrame();
    /// True when the server closes the connection (within millis) without sending anything.
    bool ClosedByServer(int millis = 10000);
    /// True when a byte (or the server's close) waits to be read within millis; reads nothing.
    bool Pending(int millis);
    /// Raises this process's descriptor limit to its hard limit; returns the new limit.
    static long RaiseDescriptorLimit();

    static Bytes GetRequest() { return {0, 1}; }
    static Bytes PutRequest(const std::vector<ScoreEntry>& scores);
    /// The code of a reply payload (-1 for none).
    static int Code(const std::optional<Bytes>& reply);
    /// The table of a SERVER_HIGHSCORES payload.
    static std::vector<ScoreEntry> Table(const Bytes& reply);

private:
    int fd = -1;
};
