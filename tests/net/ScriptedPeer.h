#pragma once
// A tiny TCP peer for the connection tests: listens on 127.0.0.1 (ephemeral port) and lets a test
// script exactly which bytes the "server" reads and writes, including the faults the real server
// never makes (bad headers, a close in the middle of a frame, silence).

#include <cstdint>
#include <vector>

class ScriptedPeer {
public:
    using Bytes = std::vector<std::uint8_t>;

    explicit ScriptedPeer(int backlog = 8);
    ~ScriptedPeer();
    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;

    std::uint16_t Port() const { return port; }
    /// Waits (at most 10 s) for the next connection; -1 when none came.
    int Accept();
    /// Reads exactly count bytes from fd (at most 10 s); fewer when the other side closed.
    static Bytes Read(int fd, std::size_t count);
    static void Write(int fd, const Bytes& bytes);
    /// True when fd has no byte to read within millis (ms).
    static bool Silent(int fd, int millis);
    /// A port on 127.0.0.1 with nobody listening.
    static std::uint16_t UnusedPort();

private:
    int listener = -1;
    std::uint16_t port = 0;
    std::vector<int> accepted;
};
