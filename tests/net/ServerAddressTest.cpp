/*
 * Checks how the server's host and port are chosen from an environment variable, command-line
 * arguments and a host set directly. Both tests walk a table of cases and change process-wide
 * state, so each calls SetHost once more at the end to keep its last case from reaching later
 * tests.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "net/ServerAddress.h"

TEST(ServerAddress, FlagOverridesEnvironmentOverridesDefault) {
    struct Case {
        const char* environment;  // null: unset
        // Laid out like argv: the first entry is the program name.
        std::vector<const char*> arguments;
        const char* host;
    };
    const Case cases[] = {
        {nullptr, {"korvane"}, "localhost"},
        {"", {"korvane"}, "localhost"},
        {"scores.example", {"korvane"}, "scores.example"},
        {"scores.example", {"korvane", "--server-host", "10.0.0.5"}, "10.0.0.5"},
        {nullptr, {"korvane", "--seed", "3", "--server-host=other.example"}, "other.example"},
        {nullptr, {"korvane", "--server-host"}, "localhost"},  // a flag without a value changes nothing
    };
    for (const Case& c : cases) {
        if (c.environment != nullptr) {
            setenv(ServerAddress::HOST_VARIABLE, c.environment, 1);
        } else {
            unsetenv(ServerAddress::HOST_VARIABLE);
        }
        // Comes before ApplyArguments, so that a host taken from the previous case's flag does not
        // carry over.
        ServerAddress::SetHost("");
        ServerAddress::ApplyArguments(static_cast<int>(c.arguments.size()), c.arguments.data());
        EXPECT_EQ(ServerAddress::Host(), c.host) << c.arguments.back();
    }
    unsetenv(ServerAddress::HOST_VARIABLE);
    ServerAddress::SetHost("");
    EXPECT_EQ(ServerAddress::PORT, 8000);
}

TEST(ServerAddress, ASettingMayNameThePort) {
    struct Case {
        const char* setting;
        const char* host;
        std::uint16_t port;
    };
    // A port that is 0, above 65535 or followed by other characters falls back to 8000 while the
    // host is kept. A bare "::1" is all host, so an IPv6 address needs brackets to carry a port.
    const Case cases[] = {
        {"127.0.0.1:8123", "127.0.0.1", 8123},
        {"scores.example", "scores.example", 8000},
        {"[::1]:9000", "::1", 9000},
        {"::1", "::1", 8000},
        {"host:0", "host", 8000},
        {"host:99999", "host", 8000},
        {"host:80x", "host", 8000},
    };
    for (const Case& c : cases) {
        ServerAddress::SetHost(c.setting);
        EXPECT_EQ(ServerAddress::Host(), c.host) << c.setting;
        EXPECT_EQ(ServerAddress::Port(), c.port) << c.setting;
    }
    ServerAddress::SetHost("");
}
