#pragma once
// The world table as the server hands it out: the best entries in rank order, kept in memory so a
// request for it costs no database query, with its encoded SERVER_HIGHSCORES payload cached.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/Protocol.h"
#include "server/ScoreEntry.h"

class WorldTable {
public:
    static constexpr std::int16_t SERVER_HIGHSCORES = Protocol::SERVER_HIGHSCORES;

    explicit WorldTable(std::size_t sizeIn) : size(sizeIn) {}

    /// Replaces the entries with ranked (already in rank order, as the store gives them).
    void Reset(std::vector<ScoreEntry> ranked);
    /// Places newly stored scores, in the order they were stored: each goes after every entry with
    /// an equal or higher score. Entries beyond the size drop off.
    void Insert(const std::vector<ScoreEntry>& stored);
    const std::vector<ScoreEntry>& Entries() const { return entries; }
    /// The SERVER_HIGHSCORES payload: code, int16 count, then per entry a UTF-8 nickname and an int64.
    const std::vector<std::uint8_t>& Reply();

private:
    std::size_t size;
    std::vector<ScoreEntry> entries;
    std::vector<std::uint8_t> reply;
    bool replyValid = false;
};
