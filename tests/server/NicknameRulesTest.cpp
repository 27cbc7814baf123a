#include <gtest/gtest.h>

#include "net/NicknameRules.h"

TEST(NicknameRules, CountsUserPerceivedCharacters) {
    struct Case {
        const char* nick;
        int characters;
    };
    const Case cases[] = {
        {"Ala", 3},
        {"Zażółć", 6},
        {"e\u0301", 1},                                     // e + combining acute
        {"\U0001F1F5\U0001F1F1", 1},                        // a flag: two regional indicators
        {"\U0001F1F5\U0001F1F1\U0001F1E9", 2},              // one flag and half of another
        {"\U0001F44D\U0001F3FD", 1},                        // thumbs up with a skin tone
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467", 1},  // a family joined by zero-width joiners
        {"\u2764\uFE0F", 1},                                // heart with a variation selector
        {"\u1100\u1161\u11A8", 1},                          // Hangul syllable from jamo
        {"\u0301a", 2},                                     // a mark with nothing before it counts on its own
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NicknameRules::CountCharacters(c.nick), c.characters) << c.nick;
    }
}
