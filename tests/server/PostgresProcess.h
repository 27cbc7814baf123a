#pragma once
// Runs a real PostgreSQL server for a test: a fresh cluster in a temporary directory, listening
// on 127.0.0.1 at a free port, stopped and removed at the end. PostgreSQL refuses to run as root,
// so under root (as in CI) its programs run as the unprivileged user nobody.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class PostgresProcess {
public:
    PostgresProcess();
    /// Stops the server and removes the directory.
    ~PostgresProcess();
    PostgresProcess(const PostgresProcess&) = delete;
    PostgresProcess& operator=(const PostgresProcess&) = delete;

    /// Creates the cluster and starts the server; false with why (for a skip message) when it
    /// cannot run here.
    bool Start(std::string& why);
    void Stop();
    /// The connection URI of the cluster's database.
    std::string Uri() const;

private:
    /// Runs a PostgreSQL program (as nobody under root) with its output in the log; its status.
    int Run(const std::vector<std::string>& command);
    std::vector<std::string> AsServerUser(const std::string& program,
                                          std::vector<std::string> arguments) const;

    std::filesystem::path directory;
    std::filesystem::path binaries;
    pid_t pid = -1;
    std::uint16_t port = 0;
    bool dropPrivileges = false;
};
