#pragma once
// The server's writer thread: takes CLIENT_PUT_SCORE payloads from the event loop, parses them
// (so a large submission costs the loop nothing but its bytes), commits every valid submission
// that is waiting in one transaction (group commit: one disk flush for all of them), then reads
// the world table back (shared stores; otherwise the loop places the scores in its own table) and
// reports each submission's outcome. With a shared store it
// also re-reads the table every refresh interval, so scores other processes took show up. The
// event loop never waits for the disk; only this thread touches the store once it runs.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/RequestParser.h"
#include "server/ScoreStore.h"

class ScoreWriter {
public:
    /// Runs on the writer thread with the parsed request (a refused one is not stored), whether
    /// its scores were committed, the error when not, and the world table read after the commit
    /// (none when it could not be read).
    using Done = std::function<void(const RequestParser::Request& request, bool ok, const std::string& error,
                                    const std::vector<ScoreEntry>* table)>;
    /// Runs on the writer thread with a freshly read table (shared stores only).
    using Refreshed = std::function<void(const std::vector<ScoreEntry>& table)>;

    ScoreWriter(ScoreStore& store, int tableSize, std::chrono::milliseconds refresh, Refreshed refreshed);
    ~ScoreWriter();
    ScoreWriter(const ScoreWriter&) = delete;
    ScoreWriter& operator=(const ScoreWriter&) = delete;

    void Start();
    /// Commits what is queued, then ends the thread.
    void Stop();
    /// Queues a CLIENT_PUT_SCORE payload of at most maxPairs pairs.
    void Submit(std::vector<std::uint8_t> payload, int maxPairs, Done done);
    /// Payload bytes queued and not yet committed.
    std::size_t Queued();

private:
    struct Submission {
        std::vector<std::uint8_t> payload;
        int maxPairs;
        Done done;
    };
    void Run();

    ScoreStore& store;
    int tableSize;
    std::chrono::milliseconds refresh;
    Refreshed refreshed;
    std::mutex lock;
    std::condition_variable wake;
    std::deque<Submission> queue;
    std::size_t queuedBytes = 0;
    std::size_t lastBatch = 0;  ///< submissions in the last commit
    /// The longest a commit waits for the submissions of the clients of the last one.
    static constexpr std::chrono::microseconds GATHER{1000};
    bool stopping = false;
    std::thread thread;
};
