/*
 * Decodes a payload front to back with one Message cursor and stops at the first thing that breaks
 * the format. The leading code picks the path: keep-alive and get finish at once, while a put goes
 * on through its count and pairs. A put is all or nothing, because each refusal returns a fresh
 * Request without the pairs already collected; ScoreWriter relies on this when it stores the
 * scores of a request without looking at its kind.
 */
#include "server/RequestParser.h"

#include <string_view>

#include "net/Message.h"
#include "net/NicknameRules.h"

namespace {

constexpr std::int16_t CLIENT_KEEP_ALIVE = 0;
constexpr std::int16_t CLIENT_GET_HIGHSCORES = Protocol::CLIENT_GET_HIGHSCORES;
constexpr std::int16_t CLIENT_PUT_SCORE = Protocol::CLIENT_PUT_SCORE;

RequestParser::Request Refuse(RequestParser::Kind kind, std::string why) {
    RequestParser::Request request;
    request.kind = kind;
    request.error = std::move(why);
    return request;
}

}  // namespace

std::size_t RequestParser::MaxPayload(int maxPairs) {
    // Two bytes of code and two of count, then per pair a 4-byte length, the nickname and an
    // 8-byte score. For one pair that makes 16 + MAX_BYTES.
    return 4 + static_cast<std::size_t>(maxPairs) * (4 + NicknameRules::MAX_BYTES + 8);
}

RequestParser::Request RequestParser::Parse(std::span<const std::uint8_t> payload, int maxPairs) {
    Message message(std::vector<std::uint8_t>(payload.begin(), payload.end()));
    std::int16_t code = 0;
    if (!message.ReadShort(code)) {
        return Refuse(Kind::UNKNOWN, "payload without a code");
    }
    if (code == CLIENT_KEEP_ALIVE) {
        return Request{Kind::KEEP_ALIVE, {}, {}};
    }
    if (code == CLIENT_GET_HIGHSCORES) {
        if (payload.size() != 2) {
            return Refuse(Kind::BAD_GET, "request for highscores with a body");
        }
        return Request{Kind::GET, {}, {}};
    }
    if (code != CLIENT_PUT_SCORE) {
        return Refuse(Kind::UNKNOWN, "unknown code " + std::to_string(code));
    }
    std::int16_t count = 0;
    if (!message.ReadShort(count)) {
        return Refuse(Kind::BAD_PUT, "no count");
    }
    if (count < 1 || count > maxPairs) {
        return Refuse(Kind::BAD_PUT,
                      "count " + std::to_string(count) + " outside 1.." + std::to_string(maxPairs));
    }
    Request request;
    request.kind = Kind::PUT;
    for (int i = 0; i < count; ++i) {
        std::int32_t length = 0;
        if (!message.ReadInt(length)) {
            return Refuse(Kind::BAD_PUT, "pair " + std::to_string(i + 1) + ": " + message.Error());
        }
        // Must come before the string is sized: the length is the client's claim, and a huge one
        // would otherwise be allocated before ReadBytes could find the payload too short.
        if (length < 0 || static_cast<std::size_t>(length) > NicknameRules::MAX_BYTES) {
            return Refuse(Kind::BAD_PUT,
                          "pair " + std::to_string(i + 1) + ": nickname length " + std::to_string(length));
        }
        std::string nick(static_cast<std::size_t>(length), '\0');
        std::int64_t score = 0;
        if (!message.ReadBytes(std::span(reinterpret_cast<std::uint8_t*>(nick.data()), nick.size())) ||
            !message.ReadLong(score)) {
            return Refuse(Kind::BAD_PUT, "pair " + std::to_string(i + 1) + ": " + message.Error());
        }
        std::string why = NicknameRules::Check(nick);
        if (!why.empty()) {
            // The rejected nickname goes into the error text escaped, since it may hold bytes
            // unfit for a log line.
            return Refuse(Kind::BAD_PUT, "pair " + std::to_string(i + 1) + ": " + why + " \"" +
                                             NicknameRules::Escape(nick) + "\"");
        }
        if (score < 0) {
            return Refuse(Kind::BAD_PUT, "pair " + std::to_string(i + 1) + ": negative score");
        }
        request.scores.push_back({std::move(nick), score});
    }
    // The count has to account for the whole payload: a count of 1 followed by two pairs is
    // refused, not cut down to the first.
    if (message.Position() != static_cast<int>(payload.size())) {
        return Refuse(Kind::BAD_PUT, "bytes after the last pair");
    }
    return request;
}
