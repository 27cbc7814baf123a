// Fuzzes the server's frame layer as a session drives it: the bytes arrive in chunks of any size;
// the first frame may be at most the 2-byte service id, later ones at most the largest request,
// and each whole frame goes to the request parser. No frame may exceed its bound, and the bytes
// held for an unfinished frame may never exceed what arrived.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "net/FrameReader.h"
#include "server/RequestParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    constexpr int MAX_PAIRS = 8;
    const std::size_t chunk = 1 + data[0] % 64;
    std::span<const std::uint8_t> input(data + 1, size - 1);
    FrameReader reader(2);
    bool identified = false;
    std::size_t received = 0;
    std::size_t framed = 0;
    while (!input.empty()) {
        std::span<const std::uint8_t> piece = input.first(std::min(chunk, input.size()));
        input = input.subspan(piece.size());
        received += piece.size();
        while (!piece.empty()) {
            std::size_t taken = 0;
            FrameReader::Status status = reader.Feed(piece, taken);
            if (taken > piece.size()) {
                std::abort();
            }
            piece = piece.subspan(taken);
            framed += taken;
            if (reader.Buffered() > received) {
                std::abort();
            }
            if (status == FrameReader::Status::BAD_LENGTH) {
                return 0;  // the session closes the connection
            }
            if (status != FrameReader::Status::FRAME) {
                continue;
            }
            std::vector<std::uint8_t> frame = reader.TakeFrame();
            if (!identified) {
                if (frame.size() > 2) {
                    std::abort();
                }
                identified = true;
                reader.SetMaxLength(static_cast<std::uint32_t>(RequestParser::MaxPayload(MAX_PAIRS)));
                continue;
            }
            if (frame.size() > RequestParser::MaxPayload(MAX_PAIRS)) {
                std::abort();
            }
            RequestParser::Parse(frame, MAX_PAIRS);
        }
    }
    if (framed != received) {
        std::abort();
    }
    return 0;
}
