#pragma once
// One entry of the world table: a nickname (valid UTF-8) and a non-negative score.

#include <cstdint>
#include <string>

struct ScoreEntry {
    std::string nick;
    std::int64_t score = 0;
    bool operator==(const ScoreEntry&) const = default;
};
