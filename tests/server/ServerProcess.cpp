/*
 * Runs korvane-server as a child process and learns its ports from what it logs. Start launches it
 * with test defaults and polls the log until the listening line is complete; Stop signals it and
 * collects its exit status. The directory outlives a stop, so a second Start on the same object
 * opens the same database, which is how tests check what survives a restart. Log reads the file of
 * the latest start only.
 */
#include "ServerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

ServerProcess::ServerProcess() {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvane-server-test-XXXXXX").string();
    directory = mkdtemp(pattern.data());
}

ServerProcess::~ServerProcess() {
    if (pid > 0) {
        Stop(SIGKILL);
    }
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
}

std::string ServerProcess::BinaryPath(const char* name) {
    return std::string(KORVANE_BINARY_DIR) + "/" + name;
}

bool ServerProcess::Start(const std::vector<std::string>& flags) {
    // A new file for each start keeps the listening line of an earlier run from being taken for
    // this one.
    logPath = directory / ("server-" + std::to_string(++starts) + ".log");
    std::vector<std::string> arguments = {BinaryPath("korvane-server"),
                                          "--bind",
                                          "127.0.0.1",
                                          "--port",
                                          "0",
                                          "--web-port",
                                          "0",
                                          "--db",
                                          DatabasePath(),
                                          "--rate-limit",
                                          "0",
                                          "--max-per-address",
                                          "1000000"};
    // The caller's flags come after the defaults, so a repeated flag such as the rate limit can
    // replace one.
    arguments.insert(arguments.end(), flags.begin(), flags.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    // The server dies with the test process, even when a test crashes.
    pid_t parent = getpid();
    pid = fork();
    if (pid == 0) {
        int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died between fork and prctl, the death signal would never arrive; a
        // changed parent id reveals that case.
        if (getppid() != parent) {
            _exit(127);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0) {
        pid = -1;
        return false;
    }
    for (int i = 0; i < 1000; ++i) {
        std::string log = Log();
        std::size_t at = log.find("listening on 127.0.0.1:");
        // The line must be complete before the port is read: a half-written 40123 could otherwise
        // be taken as 401.
        if (at != std::string::npos && log.find('\n', at) != std::string::npos) {
            // 23 is the length of the text searched for, so the number starts right behind it.
            port = static_cast<std::uint16_t>(std::atoi(log.c_str() + at + 23));
            // Logged just before: the WebSocket port.
            const std::string web = "listening for WebSocket on 127.0.0.1:";
            std::size_t webAt = log.find(web);
            webPort = webAt == std::string::npos
                          ? 0
                          : static_cast<std::uint16_t>(std::atoi(log.c_str() + webAt + web.size()));
            return true;
        }
        int status = 0;
        // A server that exits early, for example over a bad flag, gives false without waiting out
        // the 10 s. It is reaped here, so pid is cleared. After a timeout pid stays set and the
        // destructor kills the process.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

int ServerProcess::Stop(int signal) {
    if (pid <= 0) {
        return -1;
    }
    kill(pid, signal);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    // The sign tells the two endings apart: a normal exit gives its status from 0 up, a death by
    // SIGKILL gives -9.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Reads the file afresh on each call, so it also works after the server has stopped.
std::string ServerProcess::Log() const {
    std::ifstream in(logPath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
