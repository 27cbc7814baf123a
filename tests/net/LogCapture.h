#pragma once
// Captures the game's log lines for a test (from any thread) and restores the log afterwards.

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

class LogCapture {
public:
    LogCapture() {
        engine::Log::SetSink([this](bool isError, std::string_view line) {
            std::lock_guard lock(mutex);
            (isError ? errors : lines).emplace_back(line);
        });
    }
    ~LogCapture() { engine::Log::SetSink({}); }

    std::vector<std::string> Lines() {
        std::lock_guard lock(mutex);
        return lines;
    }
    std::vector<std::string> Errors() {
        std::lock_guard lock(mutex);
        return errors;
    }
    /// How many info lines begin with prefix.
    int Count(const std::string& prefix) {
        std::lock_guard lock(mutex);
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }
    /// Waits (at most 10 s) until a line beginning with prefix was logged.
    bool WaitFor(const std::string& prefix) {
        for (int i = 0; i < 1000; ++i) {
            if (Count(prefix) > 0) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    std::mutex mutex;
    std::vector<std::string> lines, errors;
};
