#pragma once
// Where the highscore server is: a host name setting and the fixed port. The host defaults to
// "localhost"; the environment variable KORVANE_SERVER_HOST overrides it, and the command-line
// flag --server-host HOST (read by the app's start-up through ApplyArguments) overrides both.

#include <cstdint>
#include <string>

#include "net/Protocol.h"

class ServerAddress {
public:
    static constexpr std::uint16_t PORT = Protocol::PORT;
    static constexpr const char* DEFAULT_HOST = "localhost";
    static constexpr const char* HOST_VARIABLE = "KORVANE_SERVER_HOST";
    static constexpr const char* HOST_FLAG = "--server-host";

    /// The host the game's connection resolves.
    static std::string Host();
    /// Sets the host explicitly (an empty name restores the environment/default choice).
    static void SetHost(const std::string& host);
    /// Takes "--server-host HOST" or "--server-host=HOST" from the arguments, if present.
    static void ApplyArguments(int argc, const char* const* argv);
};
