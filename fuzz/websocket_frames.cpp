// Fuzzes the server's WebSocket layer as a web-port session drives it: the opening handshake (or,
// with the first byte's top bit, frames straight away as after a good one), then client frames
// whose binary messages each carry one protocol frame for the request parser. The bytes arrive in
// chunks of a size the first byte chooses; the same input fed in one piece must give the same
// events, bytes and codes. No message may exceed its bound, a chunk handed out must lie inside the
// bytes given, a ping's payload must fit a control frame, and nothing follows a failure.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "net/FrameReader.h"
#include "server/RequestParser.h"
#include "server/WebSocketFrames.h"
#include "server/WebSocketHandshake.h"

namespace {

constexpr int MAX_PAIRS = 8;

void Note(std::vector<std::uint8_t>& trace, std::uint8_t kind, std::uint32_t value = 0) {
    trace.insert(trace.end(),
                 {0xFF, kind, static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)});
}

/// Feeds input in pieces of chunk bytes and writes what the layer reported into trace.
void Run(std::span<const std::uint8_t> original, std::size_t chunk, bool upgraded,
         std::vector<std::uint8_t>& trace) {
    std::vector<std::uint8_t> bytes(original.begin(), original.end());
    std::span<std::uint8_t> input(bytes);
    WebSocketHandshake handshake;
    WebSocketFrames frames(6);
    FrameReader reader(2);
    std::optional<std::vector<std::uint8_t>> held;
    bool identified = false;
    std::uint64_t maxMessage = 6;
    while (!input.empty()) {
        std::span<std::uint8_t> piece = input.first(std::min(chunk, input.size()));
        input = input.subspan(piece.size());
        while (!piece.empty()) {
            std::size_t taken = 0;
            if (!upgraded) {
                WebSocketHandshake::Status status = handshake.Feed(piece, taken);
                if (taken == 0 || taken > piece.size()) {
                    std::abort();
                }
                piece = piece.subspan(taken);
                if (status == WebSocketHandshake::Status::REFUSED) {
                    if (!handshake.Reply().starts_with("HTTP/1.1 400 ")) {
                        std::abort();
                    }
                    Note(trace, 'R');
                    return;
                }
                if (status == WebSocketHandshake::Status::ACCEPTED) {
                    if (!handshake.Reply().starts_with("HTTP/1.1 101 ")) {
                        std::abort();
                    }
                    Note(trace, 'A');
                    upgraded = true;
                }
                continue;
            }
            WebSocketFrames::Result result = frames.Feed(piece, taken);
            if (taken > piece.size()) {
                std::abort();
            }
            std::span<std::uint8_t> given = piece;
            piece = piece.subspan(taken);
            switch (result.event) {
                case WebSocketFrames::Event::DATA: {
                    if (!result.data.empty() &&
                        (result.data.data() < given.data() ||
                         result.data.data() + result.data.size() > given.data() + taken)) {
                        std::abort();
                    }
                    if (frames.MessageBytes() > maxMessage) {
                        std::abort();
                    }
                    // Only what the frame layer took is traced, so a fault is found at the same
                    // byte however the input was cut.
                    std::span<const std::uint8_t> rest = result.data;
                    while (!rest.empty()) {
                        if (held) {
                            Note(trace, 'M');
                            return;  // more than one frame in a message
                        }
                        std::size_t framed = 0;
                        FrameReader::Status status = reader.Feed(rest, framed);
                        trace.insert(trace.end(), rest.begin(),
                                     rest.begin() + static_cast<std::ptrdiff_t>(framed));
                        rest = rest.subspan(framed);
                        if (status == FrameReader::Status::BAD_LENGTH) {
                            Note(trace, 'B');
                            return;
                        }
                        if (status == FrameReader::Status::FRAME) {
                            held = reader.TakeFrame();
                        }
                    }
                    if (result.messageEnd) {
                        Note(trace, 'E');
                        if (!held) {
                            return;  // no whole frame in the message
                        }
                        if (!identified) {
                            identified = true;
                            maxMessage = RequestParser::MaxPayload(MAX_PAIRS) + 4;
                            reader.SetMaxLength(static_cast<std::uint32_t>(maxMessage - 4));
                            frames.SetMaxMessage(maxMessage);
                        } else {
                            RequestParser::Parse(*held, MAX_PAIRS);
                        }
                        held.reset();
                    }
                    break;
                }
                case WebSocketFrames::Event::PING:
                    if (result.data.size() > 125) {
                        std::abort();
                    }
                    Note(trace, 'P', static_cast<std::uint32_t>(result.data.size()));
                    trace.insert(trace.end(), result.data.begin(), result.data.end());
                    break;
                case WebSocketFrames::Event::CLOSE:
                    Note(trace, 'C', result.code);
                    return;
                case WebSocketFrames::Event::FAILED:
                    if (result.code < 1000 || result.error.empty()) {
                        std::abort();
                    }
                    Note(trace, 'F', result.code);
                    return;
                case WebSocketFrames::Event::NEED_MORE:
                    if (!piece.empty()) {
                        std::abort();  // it takes every byte it is given before it asks for more
                    }
                    break;
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const bool upgraded = (data[0] & 0x80) != 0;
    const std::size_t chunk = 1 + data[0] % 64;
    std::span<const std::uint8_t> input(data + 1, size - 1);
    std::vector<std::uint8_t> inChunks;
    std::vector<std::uint8_t> whole;
    Run(input, chunk, upgraded, inChunks);
    Run(input, input.size() + 1, upgraded, whole);
    if (inChunks != whole) {
        std::abort();
    }
    return 0;
}
