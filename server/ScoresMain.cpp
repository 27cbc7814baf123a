// korvane-scores: a small command-line client of the highscore server, for operators and tests.
//   korvane-scores [--host HOST] [--port N] [--timeout-ms N] get
//   korvane-scores [--host HOST] [--port N] [--timeout-ms N] put NICK SCORE
// Prints the world table (rank, nickname escaped, score per line); after put also where the score
// placed.
// Exit status: 0 answered, 1 connection failure or server error, 2 bad usage.

#include <charconv>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "net/Connection.h"
#include "net/NicknameRules.h"
#include "net/Protocol.h"
#include "net/ServerAddress.h"
#include "net/WorldTableReply.h"

namespace {

const char* USAGE =
    "usage: korvane-scores [--host HOST] [--port N] [--timeout-ms N] get\n"
    "       korvane-scores [--host HOST] [--port N] [--timeout-ms N] put NICK SCORE";

template <typename T>
bool Number(std::string_view text, T& value) {
    auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    return failure == std::errc() && end == text.data() + text.size();
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "korvane-scores: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    Connection::Settings settings;
    settings.host = ServerAddress::Host();
    int timeoutMillis = 30000;
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        bool hasValue = i + 1 < argc;
        if (argument == "--host" && hasValue) {
            settings.host = argv[++i];
        } else if (argument == "--port" && hasValue) {
            if (!Number(std::string_view(argv[++i]), settings.port)) {
                std::fprintf(stderr, "%s\n", USAGE);
                return 2;
            }
        } else if (argument == "--timeout-ms" && hasValue) {
            if (!Number(std::string_view(argv[++i]), timeoutMillis) || timeoutMillis < 1) {
                std::fprintf(stderr, "%s\n", USAGE);
                return 2;
            }
        } else {
            words.emplace_back(argument);
        }
    }
    Message request(2);
    std::int64_t score = 0;
    bool isPut = words.size() == 3 && words[0] == "put";
    if (words.size() == 1 && words[0] == "get") {
        request.WriteShort(Protocol::CLIENT_GET_HIGHSCORES);
    } else if (isPut && Number(std::string_view(words[2]), score)) {
        request.WriteShort(Protocol::CLIENT_PUT_SCORE);
        request.WriteShort(1);
        request.WriteUTF8(words[1]);
        request.WriteLong(score);
    } else {
        std::fprintf(stderr, "%s\n", USAGE);
        return 2;
    }

    // The connection's own log lines go to stderr so that stdout holds only the table.
    engine::Log::SetSink([](bool, std::string_view line) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    });
    Connection connection(Protocol::SERVICE_ID, settings);
    connection.Open(0);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMillis);
    bool sent = false;
    while (std::chrono::steady_clock::now() < deadline) {
        std::uint8_t state = connection.GetState();
        if (state == Connection::STATE_CONNECT_FAILED) {
            return Fail("cannot connect to " + settings.host + ":" + std::to_string(settings.port));
        }
        if (state == Connection::STATE_IO_FAILED) {
            return Fail("connection failed");
        }
        if (state == Connection::STATE_CONNECTED && !sent) {
            connection.SendMessage(request);
            sent = true;
        }
        if (auto reply = connection.GetMessage()) {
            std::int16_t code = 0;
            reply->ReadShort(code);
            if (code == Protocol::SERVER_HIGHSCORES_ERROR || code == Protocol::SERVER_PUT_SCORE_ERROR) {
                return Fail("server refused the request (code " + std::to_string(code) + ")");
            }
            if (code != Protocol::SERVER_HIGHSCORES) {
                continue;
            }
            // A table cannot hold fewer than no entries: a negative count is a broken answer.
            Message peek = *reply;
            std::int16_t count = 0;
            if (peek.ReadShort(count) && count < 0) {
                return Fail("malformed table: negative count " + std::to_string(count));
            }
            std::vector<WorldTableEntry> table;
            if (!ReadWorldTable(*reply, table)) {
                return Fail("malformed table: " + reply->Error());
            }
            int placed = 0;
            for (std::size_t i = 0; i < table.size(); ++i) {
                // The nicknames come from other players: nothing in them may reach the terminal raw.
                std::printf("%zu. %s %lld\n", i + 1, NicknameRules::Escape(table[i].nick).c_str(),
                            static_cast<long long>(table[i].score));
                if (isPut && placed == 0 && table[i].nick == words[1] && table[i].score == score) {
                    placed = static_cast<int>(i) + 1;
                }
            }
            if (isPut) {
                std::printf(placed > 0 ? "placed %d\n" : "not placed\n", placed);
            }
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return Fail("no answer within " + std::to_string(timeoutMillis) + " ms");
}
