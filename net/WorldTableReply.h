#pragma once
// Reads the body of a SERVER_HIGHSCORES reply: the world table in rank order.

#include <cstdint>
#include <string>
#include <vector>

#include "net/Message.h"

struct WorldTableEntry {
    std::string nick;
    std::int64_t score = 0;
};

/// Reads from the reply's position (after its code). A negative count, a cut-off entry or bytes after the
/// last entry make a malformed reply: false, with table empty.
bool ReadWorldTable(Message& reply, std::vector<WorldTableEntry>& table);
