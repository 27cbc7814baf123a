// Fuzzes the Message readers: the first bytes choose a sequence of reads, the rest is the payload.
// Every read must stay inside the buffer, and a failed read must stay failed.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "net/Highscores.h"
#include "net/Message.h"
#include "net/WorldTableReply.h"

// Runs up to eight reads of mixed types against one Message, so later reads start from whatever
// position and failure state the earlier ones left. Reads may succeed or fail freely; the run
// aborts only when the position leaves the payload or a refused read is not recorded as a failure.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An input of 10 bytes gives 8 selectors and 2 payload bytes; with 8 or fewer the payload is
    // empty and the reads face no data.
    std::size_t opCount = size < 8 ? size : 8;
    std::vector<std::uint8_t> payload(data + opCount, data + size);
    Message message(payload);
    for (std::size_t i = 0; i < opCount; ++i) {
        bool ok = false;
        std::uint8_t small[16];
        switch (data[i] % 13) {
            case 0: {
                bool v;
                ok = message.ReadBool(v);
                break;
            }
            case 1: {
                std::uint8_t v;
                ok = message.ReadByte(v);
                break;
            }
            case 2: {
                std::int8_t v;
                ok = message.ReadSByte(v);
                break;
            }
            case 3: {
                std::int16_t v;
                ok = message.ReadShort(v);
                break;
            }
            case 4: {
                std::int32_t v;
                ok = message.ReadInt(v);
                break;
            }
            case 5: {
                std::int64_t v;
                ok = message.ReadLong(v);
                break;
            }
            case 6: {
                float v;
                ok = message.ReadFloat(v);
                break;
            }
            case 7: {
                double v;
                ok = message.ReadDouble(v);
                break;
            }
            case 8: {
                std::string v;
                ok = message.ReadUTF8(v);
                break;
            }
            case 9: {
                std::string v;
                ok = message.ReadUTF16(v);
                break;
            }
            case 10:
                ok = message.ReadBytes(small);
                break;
            case 11:
                // Both arguments come from the selector, so out-of-range ones occur too: byte 37
                // gives 17 and 2, with 17 already beyond the 16 bytes of small.
                ok = message.ReadBytes(small, data[i] % 20, data[i] % 7);
                break;
            default: {
                std::vector<WorldTableEntry> table;
                // Parsing through a second Message leaves the position and failure state of the
                // shared one untouched for the next operation.
                Message copy(payload);
                ReadWorldTable(copy, table);
                ok = true;
                break;
            }
        }
        // A position equal to the payload size is valid: everything has been consumed.
        if (message.Position() < 0 || static_cast<std::size_t>(message.Position()) > payload.size()) {
            std::abort();
        }
        if (!ok && !message.Failed() && data[i] % 13 != 12) {
            std::abort();
        }
    }
    return 0;
}
