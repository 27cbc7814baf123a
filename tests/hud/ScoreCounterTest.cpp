/*
 * Checks numbers against their text with a space between groups of three digits, with both signs.
 */
#include "hud/ScoreCounter.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(ScoreCounterNumberWithSpaces, GroupsDigitsInThreesFromTheRight) {
    struct Case {
        std::int64_t n;
        const char* text;
    };
    // The smallest 64-bit value has no positive counterpart, so code that negates first would
    // overflow on it.
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {-999, "-999"},
        {1000, "1 000"},
        {10000, "10 000"},
        {-1000, "-1 000"},
        {1234567, "1 234 567"},
        {std::numeric_limits<std::int64_t>::max(), "9 223 372 036 854 775 807"},
        {std::numeric_limits<std::int64_t>::min(), "-9 223 372 036 854 775 808"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScoreCounter::NumberWithSpaces(c.n), c.text) << c.n;
    }
}

}  // namespace
