#pragma once
// The score digits of the display, grouped by thousands.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

class ScoreCounter : public engine::Component {
public:
    /// Shows score.
    void SetScore(std::int64_t score);
    /// n in decimal with its digits in groups of three from the right, one space between groups
    /// ("1 234 567", "-1 000").
    static std::string NumberWithSpaces(std::int64_t n);
};
