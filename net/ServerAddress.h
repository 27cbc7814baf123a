#pragma once
// Where the highscore server is: a setting HOST or HOST:PORT ([ADDRESS]:PORT for an IPv6 address).
// It defaults to "localhost" on port 8000 (8001, the WebSocket port, in the browser); the environment
// variable KORVANE_SERVER_HOST overrides it, and the command-line flag --server-host (read by the app's
// start-up) overrides both.

#include <cstdint>
#include <string>

#include "net/Protocol.h"

class ServerAddress {
public:
#ifdef __EMSCRIPTEN__
    static constexpr std::uint16_t PORT = Protocol::WEB_PORT;  // the browser's connection is a WebSocket
#else
    static constexpr std::uint16_t PORT = Protocol::PORT;
#endif
    static constexpr const char* DEFAULT_HOST = "localhost";
    static constexpr const char* HOST_VARIABLE = "KORVANE_SERVER_HOST";
    static constexpr const char* HOST_FLAG = "--server-host";

    /// The host the game's connection resolves.
    static std::string Host();
    /// The port of the setting, PORT when it names none (or one outside 1-65535).
    static std::uint16_t Port();
    /// Sets HOST or HOST:PORT explicitly (an empty setting restores the environment/default choice).
    static void SetHost(const std::string& host);
    /// Takes "--server-host HOST" or "--server-host=HOST" from the arguments, if present.
    static void ApplyArguments(int argc, const char* const* argv);
    /// Whether the game's connections stay off the network: set for runs whose input is recorded or
    /// replayed, since the server's answers and the moments they arrive are not in the recording.
    static bool Offline();
    static void SetOffline(bool offline);

private:
    /// The setting in force, HOST[:PORT].
    static std::string Setting();
};
