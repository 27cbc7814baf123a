// korvane-server: the highscore server of Korvane Pinball.

#include <sys/resource.h>

#include <asio.hpp>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "server/HighscoreServer.h"
#include "server/ScoreStore.h"
#include "server/ServerSettings.h"

namespace {

/// Every connection is a descriptor: take all the process may have.
void RaiseDescriptorLimit() {
    rlimit limit{};
    // Raising the soft limit up to the hard one needs no privileges. If either call fails, the
    // server simply runs with the limit it had.
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace

int main(int argc, char** argv) {
    ServerSettings settings;
    std::string error;
    if (!settings.Parse(argc, argv, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    // By default, writing to a socket whose peer has gone would kill the process with this signal;
    // ignored, the write fails with an error instead.
    std::signal(SIGPIPE, SIG_IGN);
    RaiseDescriptorLimit();
    std::unique_ptr<ScoreStore> store = ScoreStore::Open(settings.db, error);
    if (!store) {
        std::fprintf(stderr, "cannot open database %s: %s\n", ScoreStore::Redacted(settings.db).c_str(),
                     error.c_str());
        return 1;
    }
    asio::io_context io(1);
    // Declared after io and store, both of which it is given, so it is destroyed before them on
    // every return path.
    HighscoreServer server(io, settings, *store);
    if (!server.Start(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    asio::signal_set signals(io, SIGTERM, SIGINT);
    // Runs as an ordinary handler inside io.run(), not in signal context, so it may log and stop
    // the server. A cancelled wait also calls it, with failure set, and must not count as a
    // signal.
    signals.async_wait([&](const asio::error_code& failure, int signal) {
        if (!failure) {
            HighscoreServer::Log("-", "stopping on signal " + std::to_string(signal));
            server.Stop();
            io.stop();
        }
    });
    HighscoreServer::Log(
        "-", "listening for WebSocket on " + settings.bind + ":" + std::to_string(server.WebPort()));
    HighscoreServer::Log("-", "listening on " + settings.bind + ":" + std::to_string(server.Port()) + ", " +
                                  std::to_string(server.StoredAtStart()) + " scores stored, table of " +
                                  std::to_string(settings.tableSize));
    // Blocks here, serving on this thread, until the signal handler stops io.
    io.run();
    HighscoreServer::Log("-", "stopped");
    return 0;
}
