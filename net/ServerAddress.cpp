#include "net/ServerAddress.h"

#include <cstdlib>
#include <mutex>
#include <string_view>

namespace {

std::mutex hostLock;
std::string hostOverride;

}  // namespace

std::string ServerAddress::Host() {
    {
        std::lock_guard lock(hostLock);
        if (!hostOverride.empty()) {
            return hostOverride;
        }
    }
    const char* fromEnvironment = std::getenv(HOST_VARIABLE);
    if (fromEnvironment != nullptr && *fromEnvironment != '\0') {
        return fromEnvironment;
    }
    return DEFAULT_HOST;
}

void ServerAddress::SetHost(const std::string& host) {
    std::lock_guard lock(hostLock);
    hostOverride = host;
}

void ServerAddress::ApplyArguments(int argc, const char* const* argv) {
    std::string_view flag = HOST_FLAG;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument == flag && i + 1 < argc) {
            SetHost(argv[++i]);
        } else if (argument.size() > flag.size() && argument.starts_with(flag) &&
                   argument[flag.size()] == '=') {
            SetHost(std::string(argument.substr(flag.size() + 1)));
        }
    }
}
