/*
 * Sends both streams through one writer, which holds a single mutex while it passes the line to
 * the installed sink or, when none is set, to stdout or stderr.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace engine {
namespace {

std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

void Write(bool isError, std::string_view line) {
    // Held while the sink runs, so a sink must not log or call SetSink itself: std::mutex is not
    // recursive.
    std::lock_guard lock(SinkMutex());
    if (CurrentSink()) {
        CurrentSink()(isError, line);
        return;
    }
    std::FILE* stream = isError ? stderr : stdout;
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

}  // namespace

void Log::Info(std::string_view line) {
    Write(false, line);
}

void Log::Error(std::string_view line) {
    Write(true, line);
}

void Log::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    CurrentSink() = std::move(sink);
}

}  // namespace engine
