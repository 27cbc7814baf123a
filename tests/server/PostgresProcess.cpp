/*
 * Creates a temporary PostgreSQL cluster and runs its server as a child process. Start finds the
 * installed programs, settles whether they must run as another user, runs initdb to its end, then
 * launches postgres and polls until it accepts connections. The steps depend on fields set by
 * earlier ones: the command builder reads binaries and dropPrivileges, and Uri reads the port.
 * Both programs append to one log in the temporary directory, which the failure messages point to.
 */
#include "PostgresProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

constexpr const char* SERVER_USER = "nobody";

// Binding to port 0 makes the kernel choose a free port, which getsockname reads back. The socket
// is closed before returning so that postgres can bind the same number.
std::uint16_t FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

/// The bin directory of the newest installed PostgreSQL, or empty.
std::filesystem::path FindBinaries() {
    std::vector<std::filesystem::path> found;
    std::error_code ignored;
    // With the error code, a missing directory gives an empty loop instead of an exception, and
    // Start then reports that PostgreSQL is not installed.
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ignored)) {
        if (std::filesystem::exists(entry.path() / "bin" / "initdb")) {
            found.push_back(entry.path() / "bin");
        }
    }
    std::sort(found.begin(), found.end());
    return found.empty() ? std::filesystem::path() : found.back();
}

// Starts a program without waiting for it. The argument pointers refer to the strings in command
// and are built before the fork, so the child has little left to do but redirect its output and
// exec.
pid_t Spawn(const std::vector<std::string>& command, const std::filesystem::path& logPath) {
    std::vector<char*> argv;
    for (const std::string& argument : command) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child == 0) {
        // The log is opened before setpriv changes the user, so the program writes through
        // descriptors it inherits. Appending keeps the output of initdb when postgres starts.
        int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        execvp(argv[0], argv.data());
        // Reached only when exec fails. _exit leaves the test process's exit handlers and buffered
        // output alone, and Run reports the 127 as a failure.
        _exit(127);
    }
    return child;
}

}  // namespace

PostgresProcess::PostgresProcess() {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvane-postgres-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters, so the pattern must be a modifiable
    // string.
    directory = mkdtemp(pattern.data());
}

PostgresProcess::~PostgresProcess() {
    // The server has to be gone before its files are removed, or it could still write to the
    // directory.
    Stop();
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
}

std::vector<std::string> PostgresProcess::AsServerUser(const std::string& program,
                                                       std::vector<std::string> arguments) const {
    std::vector<std::string> command;
    if (dropPrivileges) {
        // Everything after the double dash is the command that setpriv runs once it has changed
        // user and group.
        command = {"setpriv", "--reuid=" + std::string(SERVER_USER), "--regid=nogroup", "--clear-groups",
                   "--"};
    }
    command.push_back((binaries / program).string());
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

// Blocks until the program ends; -1 means that it did not exit normally.
int PostgresProcess::Run(const std::vector<std::string>& command) {
    pid_t child = Spawn(command, directory / "postgres.log");
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool PostgresProcess::Start(std::string& why) {
    binaries = FindBinaries();
    if (binaries.empty()) {
        why = "PostgreSQL is not installed (the postgresql package of packages.txt)";
        return false;
    }
    if (geteuid() == 0) {
        passwd* user = getpwnam(SERVER_USER);
        if (user == nullptr || access("/usr/bin/setpriv", X_OK) != 0) {
            why = "running as root without the user nobody or setpriv: PostgreSQL refuses to run as root";
            return false;
        }
        dropPrivileges = true;
        // mkdtemp gives access to the owner alone, so nobody must own the directory before initdb
        // can create the cluster in it.
        if (chown(directory.c_str(), user->pw_uid, user->pw_gid) != 0) {
            why = "cannot hand the test directory to nobody";
            return false;
        }
    }
    std::string data = (directory / "data").string();
    // The superuser korvane and the trust method match Uri, which names that user and carries no
    // password.
    if (Run(AsServerUser("initdb", {"-D", data, "-U", "korvane", "-A", "trust", "-E", "UTF8", "--no-locale",
                                    "--no-sync"})) != 0) {
        why = "initdb failed (see " + (directory / "postgres.log").string() + ")";
        return false;
    }
    port = FreePort();
    pid = Spawn(AsServerUser("postgres", {"-D", data, "-p", std::to_string(port), "-k", directory.string(),
                                          "-c", "listen_addresses=127.0.0.1", "-c", "max_connections=40",
                                          "-c", "shared_buffers=16MB"}),
                directory / "postgres.log");
    std::string info = "host=127.0.0.1 port=" + std::to_string(port) + " user=korvane dbname=postgres";
    // Allows about 15 s: 300 rounds with 50 ms between them.
    for (int i = 0; i < 300; ++i) {
        if (PQping(info.c_str()) == PQPING_OK) {
            return true;
        }
        int status = 0;
        // A server that exits early ends the wait at once. It has been reaped here, so pid is
        // cleared and Stop will not signal a number that may belong to another process.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    why = "the PostgreSQL server did not start (see " + (directory / "postgres.log").string() + ")";
    return false;
}

// Does nothing when no server runs, so the destructor may call it after an explicit stop.
void PostgresProcess::Stop() {
    if (pid > 0) {
        kill(pid, SIGINT);  // fast shutdown: ends open sessions, then exits
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
    }
}

std::string PostgresProcess::Uri() const {
    return "postgresql://korvane@127.0.0.1:" + std::to_string(port) + "/postgres";
}
