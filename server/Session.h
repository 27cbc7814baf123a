#pragma once
// One client connection of korvane-server: reads the service-id frame, then one request frame at
// a time, answers it and reads the next. Closed on a bad frame, an unknown service id or code,
// an idle timeout, or when the server stops. Runs on the server's event loop only.

#include <array>
#include <asio.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class HighscoreServer;

class Session : public std::enable_shared_from_this<Session> {
public:
    static constexpr std::int16_t SERVICE_ID = 2;

    Session(asio::ip::tcp::socket socket, HighscoreServer& server, std::string peer, std::string address);

    void Start();
    /// Closes the socket once; why goes to the log (empty: no line).
    void Close(const std::string& why);
    /// Sends the answer frame, then reads the next request (nothing once closed).
    void Answer(const std::vector<std::uint8_t>& payload);
    const std::string& Peer() const { return peer; }
    const std::string& Address() const { return address; }

private:
    void ReadHeader();
    void ReadBody(std::uint32_t length);
    void Handle();
    void ArmIdleTimer();

    asio::ip::tcp::socket socket;
    asio::steady_timer idleTimer;
    HighscoreServer& server;
    std::string peer;     ///< "address:port" for the log
    std::string address;  ///< for the rate limit
    std::array<std::uint8_t, 4> header{};
    std::vector<std::uint8_t> body;
    std::vector<std::uint8_t> frame;
    std::uint64_t timerGeneration = 0;
    bool identified = false;
    bool closed = false;
};
