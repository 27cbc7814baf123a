/*
 * Works out the highscore server's host and port from one setting string, and holds the offline
 * switch. Setting picks the explicit override first, then the environment variable, then the
 * default; Host and Port each split that string anew, so a SetHost shows in the next call. The
 * override is shared between threads under a mutex, while the offline flag is an independent
 * atomic.
 */
#include "net/ServerAddress.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string_view>

namespace {

std::mutex hostLock;
std::string hostOverride;
std::atomic<bool> offline{false};

}  // namespace

namespace {

struct Split {
    std::string host;
    std::uint16_t port = ServerAddress::PORT;
};

// "host", "host:port", "[v6]:port" or a bare IPv6 address (several colons, no port).
Split SplitSetting(const std::string& setting) {
    Split split{setting};
    std::string portText;
    if (setting.starts_with('[')) {
        const std::size_t close = setting.find(']');
        // Without a closing bracket the whole setting stays the host, with the default port.
        if (close == std::string::npos) {
            return split;
        }
        // For [::1]:9000 the bracket closes at index 4, giving host ::1 and port text 9000.
        split.host = setting.substr(1, close - 1);
        if (close + 1 < setting.size() && setting[close + 1] == ':') {
            portText = setting.substr(close + 2);
        }
    } else {
        const std::size_t colon = setting.find(':');
        if (colon == std::string::npos || setting.find(':', colon + 1) != std::string::npos) {
            return split;
        }
        split.host = setting.substr(0, colon);
        portText = setting.substr(colon + 1);
    }
    // At most five digits keeps std::stoi from overflowing or throwing; the largest value it can
    // see is 99999.
    if (portText.empty() || portText.size() > 5 ||
        portText.find_first_not_of("0123456789") != std::string::npos) {
        return split;
    }
    const int port = std::stoi(portText);
    // A number outside the range drops only the port: host:70000 still yields host, with the
    // default port.
    if (port >= 1 && port <= 65535) {
        split.port = static_cast<std::uint16_t>(port);
    }
    return split;
}

}  // namespace

std::string ServerAddress::Host() {
    return SplitSetting(Setting()).host;
}

std::uint16_t ServerAddress::Port() {
    return SplitSetting(Setting()).port;
}

std::string ServerAddress::Setting() {
    {
        std::lock_guard lock(hostLock);
        if (!hostOverride.empty()) {
            return hostOverride;
        }
    }
    const char* fromEnvironment = std::getenv(HOST_VARIABLE);
    // A variable that is set but empty counts as unset.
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
        // Steps over the value so it is not read as a flag. If the flag is given more than once,
        // the last one wins.
        if (argument == flag && i + 1 < argc) {
            SetHost(argv[++i]);
        } else if (argument.size() > flag.size() && argument.starts_with(flag) &&
                   argument[flag.size()] == '=') {
            // With nothing after the equals sign this passes an empty string, which clears the
            // override.
            SetHost(std::string(argument.substr(flag.size() + 1)));
        }
    }
}

bool ServerAddress::Offline() {
    return offline.load();
}

void ServerAddress::SetOffline(bool off) {
    offline.store(off);
}
