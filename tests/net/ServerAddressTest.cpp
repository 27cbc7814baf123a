#include <gtest/gtest.h>

#include <cstdlib>

#include "net/ServerAddress.h"

TEST(ServerAddress, FlagOverridesEnvironmentOverridesDefault) {
    struct Case {
        const char* environment;  // null: unset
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
        ServerAddress::SetHost("");
        ServerAddress::ApplyArguments(static_cast<int>(c.arguments.size()), c.arguments.data());
        EXPECT_EQ(ServerAddress::Host(), c.host) << c.arguments.back();
    }
    unsetenv(ServerAddress::HOST_VARIABLE);
    ServerAddress::SetHost("");
    EXPECT_EQ(ServerAddress::PORT, 8000);
}
