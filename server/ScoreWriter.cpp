#include "server/ScoreWriter.h"

ScoreWriter::ScoreWriter(ScoreStore& storeIn, int tableSizeIn, std::chrono::milliseconds refreshIn,
                         Refreshed refreshedIn)
    : store(storeIn), tableSize(tableSizeIn), refresh(refreshIn), refreshed(std::move(refreshedIn)) {}

ScoreWriter::~ScoreWriter() {
    Stop();
}

void ScoreWriter::Start() {
    thread = std::thread(&ScoreWriter::Run, this);
}

void ScoreWriter::Stop() {
    {
        std::lock_guard guard(lock);
        stopping = true;
    }
    wake.notify_all();
    if (thread.joinable()) {
        thread.join();
    }
}

void ScoreWriter::Submit(std::vector<ScoreEntry> scores, Done done) {
    {
        std::lock_guard guard(lock);
        queuedScores += scores.size();
        queue.push_back({std::move(scores), std::move(done)});
    }
    wake.notify_one();
}

std::size_t ScoreWriter::Queued() {
    std::lock_guard guard(lock);
    return queuedScores;
}

void ScoreWriter::Run() {
    auto nextRefresh = std::chrono::steady_clock::now() + refresh;
    std::unique_lock guard(lock);
    while (true) {
        if (queue.empty()) {
            if (stopping) {
                return;
            }
            if (store.Shared()) {
                wake.wait_until(guard, nextRefresh);
            } else {
                wake.wait(guard);
            }
        }
        if (queue.empty()) {
            if (store.Shared() && std::chrono::steady_clock::now() >= nextRefresh) {
                guard.unlock();
                std::vector<ScoreEntry> table;
                std::string error;
                if (store.Top(tableSize, table, error)) {
                    refreshed(table);
                }
                nextRefresh = std::chrono::steady_clock::now() + refresh;
                guard.lock();
            }
            continue;
        }
        // Everything that queued up while the last commit ran goes into this one.
        std::deque<Submission> batch;
        batch.swap(queue);
        queuedScores = 0;
        guard.unlock();
        std::vector<ScoreEntry> all;
        for (const Submission& submission : batch) {
            all.insert(all.end(), submission.scores.begin(), submission.scores.end());
        }
        std::string error;
        std::vector<ScoreEntry> table;
        bool ok = store.Add(all, error);
        std::string readError;
        bool read = ok && store.Top(tableSize, table, readError);
        for (const Submission& submission : batch) {
            submission.done(ok, error, read ? &table : nullptr);
        }
        nextRefresh = std::chrono::steady_clock::now() + refresh;
        guard.lock();
    }
}
