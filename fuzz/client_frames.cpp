// Fuzzes the game's frame layer as its receiver thread drives it: server bytes arrive in chunks of
// any size and every whole frame becomes a message that the highscore flow reads as a world
// table. No frame may exceed the receiver's bound, and the bytes held for an unfinished frame may
// never exceed what arrived.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "net/Connection.h"
#include "net/FrameReader.h"
#include "net/Protocol.h"
#include "net/WorldTableReply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // A small bound as well as the game's, so that long frames are reached too.
    const std::uint32_t bound = (data[0] & 1) != 0 ? 256 : Connection::MAX_FRAME_LENGTH;
    const std::size_t chunk = 1 + data[0] / 2 % 64;
    std::span<const std::uint8_t> input(data + 1, size - 1);
    FrameReader reader(bound);
    std::size_t received = 0;
    while (!input.empty()) {
        std::span<const std::uint8_t> piece = input.first(std::min(chunk, input.size()));
        input = input.subspan(piece.size());
        received += piece.size();
        while (!piece.empty()) {
            std::size_t taken = 0;
            FrameReader::Status status = reader.Feed(piece, taken);
            piece = piece.subspan(taken);
            if (reader.Buffered() > received) {
                std::abort();
            }
            if (status == FrameReader::Status::BAD_LENGTH) {
                return 0;  // the receiver reports a bad header
            }
            if (status == FrameReader::Status::FRAME) {
                std::vector<std::uint8_t> frame = reader.TakeFrame();
                if (frame.size() > bound) {
                    std::abort();
                }
                Message message(std::move(frame));
                std::int16_t code = 0;
                std::vector<WorldTableEntry> table;
                if (message.ReadShort(code) && code == Protocol::SERVER_HIGHSCORES) {
                    ReadWorldTable(message, table);
                }
            }
        }
    }
    return 0;
}
