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

void ScoreWriter::Submit(std::vector<std::uint8_t> payload, int maxPairs, Done done) {
    {
        std::lock_guard guard(lock);
        queuedBytes += payload.size();
        queue.push_back({std::move(payload), maxPairs, std::move(done)});
    }
    wake.notify_one();
}

std::size_t ScoreWriter::Queued() {
    std::lock_guard guard(lock);
    return queuedBytes;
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
        // Everything that queued up while the last commit ran goes into this one. When the last
        // batch was shared by several clients, their next submissions are on their way: wait a
        // moment for as many, so that they share one flush instead of taking turns.
        if (lastBatch > 1 && queue.size() < lastBatch) {
            wake.wait_for(guard, GATHER, [this] { return stopping || queue.size() >= lastBatch; });
        }
        lastBatch = queue.size();
        std::deque<Submission> batch;
        batch.swap(queue);
        queuedBytes = 0;
        guard.unlock();
        std::vector<RequestParser::Request> requests;
        std::vector<ScoreEntry> all;
        for (const Submission& submission : batch) {
            requests.push_back(RequestParser::Parse(submission.payload, submission.maxPairs));
            all.insert(all.end(), requests.back().scores.begin(), requests.back().scores.end());
        }
        std::string error;
        std::vector<ScoreEntry> table;
        bool ok = all.empty() || store.Add(all, error);
        std::string readError;
        // Only a shared store can hold scores this process has not seen; the loop places its own
        // in memory otherwise.
        bool read = ok && !all.empty() && store.Shared() && store.Top(tableSize, table, readError);
        for (std::size_t i = 0; i < batch.size(); ++i) {
            batch[i].done(requests[i], ok, error, read ? &table : nullptr);
        }
        nextRefresh = std::chrono::steady_clock::now() + refresh;
        guard.lock();
    }
}
