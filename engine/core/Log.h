#pragma once
// The game's log: an info stream and an error stream. Each line is one fixed text followed by
// its details. Safe to call from any thread (the network workers log too).

#include <functional>
#include <string_view>

namespace engine {

class Log {
public:
    /// Where lines go; isError tells the error stream from the info stream.
    using Sink = std::function<void(bool isError, std::string_view line)>;

    /// An informational line (and connection failures) on the ordinary log.
    static void Info(std::string_view line);
    /// A file failure or missing text on the error log.
    static void Error(std::string_view line);
    /// Replaces where lines go (tests capture them); an empty sink restores stdout/stderr.
    static void SetSink(Sink sink);
};

}  // namespace engine
