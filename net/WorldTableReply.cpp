/*
 * Fills the table from a reply in one pass and accepts it only if the announced entries use up the
 * buffer exactly.
 */
#include "net/WorldTableReply.h"

bool ReadWorldTable(Message& reply, std::vector<WorldTableEntry>& table) {
    table.clear();
    std::int16_t count = 0;
    if (!reply.ReadShort(count) || count < 0) {
        return false;
    }
    // The count is not used to reserve memory, so storage grows only with entries actually read.
    for (int i = 0; i < count; ++i) {
        WorldTableEntry entry;
        if (!reply.ReadUTF8(entry.nick) || !reply.ReadLong(entry.score)) {
            table.clear();
            return false;
        }
        table.push_back(std::move(entry));
    }
    if (static_cast<std::size_t>(reply.Position()) != reply.Buffer().size()) {
        table.clear();  // bytes after the last entry: not the table the count announced
        return false;
    }
    return true;
}
