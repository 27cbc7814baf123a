/*
 * Keeps a bounded list of scores in falling order and encodes it only when asked after a change.
 * Reset and Insert mark the encoded copy stale, and Reply rebuilds it before handing it out.
 */
#include "server/WorldTable.h"

#include <algorithm>

#include "net/Message.h"

void WorldTable::Reset(std::vector<ScoreEntry> ranked) {
    entries = std::move(ranked);
    if (entries.size() > size) {
        entries.resize(size);
    }
    replyValid = false;
}

void WorldTable::Insert(const std::vector<ScoreEntry>& stored) {
    for (const ScoreEntry& entry : stored) {
        // The search needs entries sorted by falling score. Among 90, 70, 70, 50 a new 70 lands at
        // index 3, behind its equals. An index equal to size means it ranks below a full table and
        // is skipped.
        auto after =
            std::upper_bound(entries.begin(), entries.end(), entry,
                             [](const ScoreEntry& a, const ScoreEntry& b) { return a.score > b.score; });
        if (static_cast<std::size_t>(after - entries.begin()) < size) {
            entries.insert(after, entry);
        }
        if (entries.size() > size) {
            entries.pop_back();
        }
    }
    replyValid = false;
}

const std::vector<std::uint8_t>& WorldTable::Reply() {
    if (!replyValid) {
        Message message(static_cast<int>(4 + entries.size() * 24));
        message.WriteShort(SERVER_HIGHSCORES);
        message.WriteShort(static_cast<std::int16_t>(entries.size()));
        for (const ScoreEntry& entry : entries) {
            message.WriteUTF8(entry.nick);
            message.WriteLong(entry.score);
        }
        reply.assign(message.Payload().begin(), message.Payload().end());
        replyValid = true;
    }
    return reply;
}
