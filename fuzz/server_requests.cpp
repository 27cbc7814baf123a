// Fuzzes the server's request parsing: any payload must give a request or a refusal, and an
// accepted CLIENT_PUT_SCORE may only carry valid nicknames and non-negative scores.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "net/NicknameRules.h"
#include "server/RequestParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RequestParser::Request request = RequestParser::Parse(std::span(data, size), 8);
    if (request.kind == RequestParser::Kind::PUT) {
        if (request.scores.empty() || request.scores.size() > 8 || size > RequestParser::MaxPayload(8)) {
            std::abort();
        }
        for (const ScoreEntry& entry : request.scores) {
            if (entry.score < 0 || !NicknameRules::Check(entry.nick).empty()) {
                std::abort();
            }
        }
    }
    NicknameRules::Check(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
