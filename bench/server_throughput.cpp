// Requests per second and 99th-percentile latency of korvane-server with 1, 16 and 128 concurrent
// clients, on 2 cores (the program pins itself and the server to two CPUs), with 10,000 stored
// scores. Each client is a blocking TCP connection that sends a request and waits for its answer.
// The SQLite store by default; KORVANE_BENCH_DB=postgresql://... measures a PostgreSQL store
// instead (give it an empty database: 10,000 scores are stored first), KORVANE_BENCH_SERVER another
// korvane-server binary and KORVANE_BENCH_FLAGS its extra flags (default: no per-address cap, as every client
// is local).

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

// Both the seeding and the benchmarks rely on this: nicknames player0 to player9999 are stored
// first, and the ones PutRequest makes start from here, so they do not overlap.
constexpr int STORED_SCORES = 10000;

// Takes the first two CPUs from the set this process may already use, or just one if no more are
// allowed. Affinity is inherited by child processes and by threads started later, so this has to
// run before the server is spawned.
void PinToTwoCores() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &two);
            ++taken;
        }
    }
    sched_setaffinity(0, sizeof two, &two);
}

// Puts a four-byte big-endian length before the payload; the length does not count itself. The
// payload {0, 2} becomes 0 0 0 2 0 2.
Bytes Frame(const Bytes& payload) {
    std::uint32_t n = static_cast<std::uint32_t>(payload.size());
    Bytes frame;
    frame.reserve(4 + payload.size());
    for (int shift = 24; shift >= 0; shift -= 8) {
        frame.push_back(static_cast<std::uint8_t>(n >> shift));
    }
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

// Builds a request for count consecutive scores. The count has to fit in 16 bits: 250 is written
// as 0, 250. Each entry is a 32-bit nickname length, the nickname bytes and a 64-bit score, all
// numbers big-endian.
Bytes PutPayload(int first, int count) {
    Bytes payload = {0, 2, static_cast<std::uint8_t>(count >> 8), static_cast<std::uint8_t>(count)};
    for (int i = first; i < first + count; ++i) {
        std::string nick = "player" + std::to_string(i);
        std::uint32_t length = static_cast<std::uint32_t>(nick.size());
        for (int shift = 24; shift >= 0; shift -= 8) {
            payload.push_back(static_cast<std::uint8_t>(length >> shift));
        }
        payload.insert(payload.end(), nick.begin(), nick.end());
        // Spreads the scores over 0 to 1000002 repeatably: i = 127 gives 1005713 % 1000003 = 5710.
        std::uint64_t score = static_cast<std::uint64_t>(i) * 7919 % 1000003;
        for (int shift = 56; shift >= 0; shift -= 8) {
            payload.push_back(static_cast<std::uint8_t>(score >> shift));
        }
    }
    return payload;
}

// One connection with at most one request outstanding. The answer buffer is reused between
// requests, so a client belongs to one thread at a time.
class Client {
public:
    explicit Client(std::uint16_t port) : fd(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            throw std::runtime_error("cannot connect");
        }
        int one = 1;
        // Without this, Nagle's algorithm could hold back small frames until earlier data is
        // acknowledged, and that wait would show up in the latencies.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        // Sent once per connection, before any request. No answer is read here, so the first
        // Request takes the next frame that arrives as its own.
        Send(Frame({0, 2}));
    }
    ~Client() { close(fd); }

    /// Sends one request frame and reads the whole answer; returns its code.
    int Request(const Bytes& frame) {
        Send(frame);
        std::uint8_t header[4];
        Read(header, 4);
        std::uint32_t n =
            static_cast<std::uint32_t>(header[0]) << 24 | header[1] << 16 | header[2] << 8 | header[3];
        answer.resize(n);
        Read(answer.data(), n);
        // The code is the first two bytes of the answer, big-endian; an answer too short to hold
        // one gives -1.
        return n >= 2 ? answer[0] << 8 | answer[1] : -1;
    }

private:
    void Send(const Bytes& bytes) {
        for (std::size_t done = 0; done < bytes.size();) {
            // send may accept only part of the buffer, hence the loop. MSG_NOSIGNAL makes a closed
            // connection return an error instead of raising SIGPIPE, which would end the program.
            ssize_t sent = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (sent <= 0) {
                throw std::runtime_error("send failed");
            }
            done += static_cast<std::size_t>(sent);
        }
    }
    void Read(std::uint8_t* into, std::size_t count) {
        for (std::size_t done = 0; done < count;) {
            // TCP keeps no message boundaries, so a frame can arrive in pieces; zero means the
            // peer closed before the frame was complete.
            ssize_t got = recv(fd, into + done, count - done, 0);
            if (got <= 0) {
                throw std::runtime_error("server closed");
            }
            done += static_cast<std::size_t>(got);
        }
    }

    int fd;
    Bytes answer;
};

/// One korvane-server on 127.0.0.1 with 10,000 stored scores, for the whole program.
class BenchServer {
public:
    BenchServer() {
        PinToTwoCores();
        std::string pattern = (std::filesystem::temp_directory_path() / "korvane-bench-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, so it needs a writable string.
        directory = mkdtemp(pattern.data());
        std::string binary = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "korvane-server";
        if (const char* other = std::getenv("KORVANE_BENCH_SERVER")) {
            binary = other;
        }
        std::string log = (directory / "server.log").string();
        std::string db = (directory / "scores.db").string();
        if (const char* uri = std::getenv("KORVANE_BENCH_DB")) {
            db = uri;
        }
        // With port 0 the system picks a free port, which is read back from the log below.
        std::vector<std::string> arguments = {binary, "--port",       "0", "--web-port", "0", "--db",
                                              db,     "--rate-limit", "0"};
        const char* flags = std::getenv("KORVANE_BENCH_FLAGS");
        // Setting the variable replaces the default flag rather than adding to it. The text is
        // split at whitespace only, so quotes do not group words.
        std::istringstream extra(flags != nullptr ? flags : "--max-per-address 100000");
        for (std::string flag; extra >> flag;) {
            arguments.push_back(flag);
        }
        // These pointers refer into the strings of arguments, which must not change or grow until
        // the spawn is done.
        std::vector<char*> argv;
        for (auto& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        // Has to follow the open above, so that stderr duplicates the log file and not the
        // original stdout.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            throw std::runtime_error("cannot start " + binary);
        }
        posix_spawn_file_actions_destroy(&actions);
        // Polls the log every 10 ms, up to 1000 times, until the port is known.
        for (int i = 0; i < 1000 && port == 0; ++i) {
            std::ifstream in(log);
            std::stringstream text;
            text << in.rdbuf();
            std::size_t at = text.str().find("listening on 127.0.0.1:");
            // Waiting for the end of the line keeps a half-written port number from being parsed.
            if (at != std::string::npos && text.str().find('\n', at) != std::string::npos) {
                // 23 is the length of the searched text, so parsing starts at the first digit of
                // the port.
                port = static_cast<std::uint16_t>(std::atoi(text.str().c_str() + at + 23));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        Client seeder(port);
        // 40 requests of 250 scores each.
        for (int first = 0; first < STORED_SCORES; first += 250) {
            seeder.Request(Frame(PutPayload(first, 250)));
        }
    }
    ~BenchServer() {
        kill(pid, SIGTERM);
        // Waits for the server to exit before its log and database directory is deleted.
        waitpid(pid, nullptr, 0);
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }

    std::uint16_t port = 0;

private:
    std::filesystem::path directory;
    pid_t pid = -1;
};

// The server starts on the first call and is shared by all benchmarks and repetitions, so scores
// put by one run are still stored in the next.
BenchServer& Server() {
    static BenchServer server;
    return server;
}

/// clients connections, each sending requestsPerClient requests back to back.
void RunClients(benchmark::State& state, const Bytes& (*request)(int client, int index), int totalRequests) {
    const int clients = static_cast<int>(state.range(0));
    // Integer division drops the remainder: 20000 requests over 128 clients is 156 each, 19968 in
    // all. The rate below therefore uses the number of latencies recorded.
    const int perClient = std::max(1, totalRequests / clients);
    std::uint16_t port = Server().port;
    for (auto _ : state) {
        std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
        std::atomic<int> failures{0};
        std::vector<std::unique_ptr<Client>> connections;
        for (int c = 0; c < clients; ++c) {
            // All connections are opened before the clock starts, so connecting is not part of the
            // measured time.
            connections.push_back(std::make_unique<Client>(port));
        }
        auto start = Clock::now();
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c) {
            threads.emplace_back([&, c] {
                // Each thread writes only to its own vector, so no lock is needed; the outer
                // vector keeps its size while the threads run.
                auto& mine = latencies[static_cast<std::size_t>(c)];
                mine.reserve(static_cast<std::size_t>(perClient));
                for (int i = 0; i < perClient; ++i) {
                    // Taken before request(c, i) is called, so the latency includes building the
                    // frame.
                    auto sent = Clock::now();
                    if (connections[static_cast<std::size_t>(c)]->Request(request(c, i)) != 2) {
                        ++failures;
                    }
                    mine.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
                }
            });
        }
        for (auto& thread : threads) {
            thread.join();
        }
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        std::vector<double> all;
        for (auto& mine : latencies) {
            all.insert(all.end(), mine.begin(), mine.end());
        }
        std::sort(all.begin(), all.end());
        state.counters["requests_per_s"] = static_cast<double>(all.size()) / seconds;
        // Nearest-rank lookup in the sorted latencies: with 1920 samples it reads index 1900.
        state.counters["p99_us"] = all[std::min(all.size() - 1, all.size() * 99 / 100)];
        state.counters["p50_us"] = all[all.size() / 2];
        state.counters["failures"] = failures.load();
    }
}

// One frame built once and only read afterwards, so all client threads can share it.
const Bytes& GetRequest(int, int) {
    static const Bytes frame = Frame({0, 1});
    return frame;
}

// Each client has its own block of 100000 numbers: client 3, index 7 gives player310007.
// Repetitions send the same nicknames and scores again.
const Bytes& PutRequest(int client, int index) {
    // One buffer per thread, as clients build frames concurrently. The returned reference holds
    // its contents until the same thread's next call, by which time Request has sent them.
    thread_local Bytes frame;
    frame = Frame(PutPayload(STORED_SCORES + client * 100000 + index, 1));
    return frame;
}

void BM_ServerGetHighscores(benchmark::State& state) {
    RunClients(state, GetRequest, 20000);
}
void BM_ServerPutScore(benchmark::State& state) {
    RunClients(state, PutRequest, 2000);
}

}  // namespace

// One iteration is a whole batch of requests, and manual time reports the span RunClients
// measured, leaving out server start and connecting.
BENCHMARK(BM_ServerGetHighscores)
    ->Arg(1)
    ->Arg(16)
    ->Arg(128)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ServerPutScore)
    ->Arg(1)
    ->Arg(16)
    ->Arg(128)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
