#pragma once
// The server's writer thread: takes submissions from the event loop, commits every submission that
// is waiting in one transaction (group commit: one disk flush for all of them), then reads the
// world table back and reports each submission's outcome with that table. With a shared store it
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

#include "server/ScoreStore.h"

class ScoreWriter {
public:
    /// Runs on the writer thread: whether the scores were committed, the error when not, and the
    /// world table read after the commit (none when it could not be read).
    using Done = std::function<void(bool ok, const std::string& error, const std::vector<ScoreEntry>* table)>;
    /// Runs on the writer thread with a freshly read table (shared stores only).
    using Refreshed = std::function<void(const std::vector<ScoreEntry>& table)>;

    ScoreWriter(ScoreStore& store, int tableSize, std::chrono::milliseconds refresh, Refreshed refreshed);
    ~ScoreWriter();
    ScoreWriter(const ScoreWriter&) = delete;
    ScoreWriter& operator=(const ScoreWriter&) = delete;

    void Start();
    /// Commits what is queued, then ends the thread.
    void Stop();
    void Submit(std::vector<ScoreEntry> scores, Done done);
    /// Scores queued and not yet committed.
    std::size_t Queued();

private:
    struct Submission {
        std::vector<ScoreEntry> scores;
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
    std::size_t queuedScores = 0;
    bool stopping = false;
    std::thread thread;
};
