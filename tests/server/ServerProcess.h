#pragma once
// Runs the real korvane-server for a test: on 127.0.0.1, an ephemeral port and a database in a
// temporary directory of its own. The process is killed and the directory removed at the end.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class ServerProcess {
public:
    /// A fresh temporary directory; the database is DatabasePath() inside it.
    ServerProcess();
    /// Kills a still-running server and removes the directory.
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    /// Starts the server with these extra flags (the rate limit and the per-address cap are off
    /// unless they set them, as every test client comes from one address);
    /// false when it did not report listening.
    bool Start(const std::vector<std::string>& flags = {});
    /// Sends signal and waits for the exit; returns the exit status (-signal when killed).
    int Stop(int signal);
    std::uint16_t Port() const { return port; }
    /// The WebSocket port (also ephemeral).
    std::uint16_t WebPort() const { return webPort; }
    std::string DatabasePath() const { return (directory / "scores.db").string(); }
    const std::filesystem::path& Directory() const { return directory; }
    pid_t Pid() const { return pid; }
    /// Everything the server logged so far.
    std::string Log() const;

    static std::string BinaryPath(const char* name);

private:
    std::filesystem::path directory;
    std::filesystem::path logPath;
    pid_t pid = -1;
    std::uint16_t port = 0;
    std::uint16_t webPort = 0;
    int starts = 0;
};
