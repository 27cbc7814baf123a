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

TEST(NicknameRules, AcceptsVisibleNicknamesAndRefusesInvisibleOrDeceptiveOnes) {
    struct Case {
        const char* nick;
        const char* refusal;  // empty: accepted
    };
    const Case cases[] = {
        {"Ala", ""},
        {"Zażółć gęślą", ""},
        {" padded ", ""},                                    // spaces around a visible name
        {"e\u0301", ""},                                     // a mark on a letter
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467", ""},  // joiners inside one emoji
        {"\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F", ""},  // tagged flag
        {"\u0645\u200C\u06CC", ""},  // a non-joiner between letters
        {"\u0600\u0661\u0662", ""},  // a number sign before digits
        {"", "empty nickname"},
        {"   ", "no visible character in nickname"},
        {"\u3000\u00A0\u2003", "no visible character in nickname"},  // other spaces only
        {"\u3164\u115F", "no visible character in nickname"},        // Hangul fillers only
        {"\u2800", "no visible character in nickname"},              // braille blank
        {"\u0301", "no visible character in nickname"},              // a mark on nothing
        {"\uFE0F\uFE0F", "no visible character in nickname"},        // selectors only
        {"\u200B\u200B", "format character in nickname"},            // zero-width spaces only
        {"\u200D", "format character in nickname"},                  // a joiner alone
        {"a\u200D", "format character in nickname"},                 // a joiner joining nothing
        {"\u200D\U0001F600", "format character in nickname"},        // a joiner with nothing before it
        {"\uFEFF", "format character in nickname"},                  // a byte-order mark alone
        {"\uFEFFAla", "format character in nickname"},               // a byte-order mark in front
        {"a\u00ADb", "format character in nickname"},                // soft hyphen
        {"a\u2060b", "format character in nickname"},                // word joiner
        {"\U000E0041\U000E0042", "format character in nickname"},    // tags without a base
        {"\U000E0001a", "format character in nickname"},             // language tag
        {"\u0600", "format character in nickname"},                  // a number sign before nothing
        {"a\u202Eb", "bidi control in nickname"},                    // right-to-left override
        {"\u2067x\u2069", "bidi control in nickname"},               // isolate
        {"a\u200Fb", "bidi control in nickname"},                    // right-to-left mark
        {"\u061Cx", "bidi control in nickname"},                     // Arabic letter mark
        {"a\u2028b", "line or paragraph separator in nickname"},
        {"\u2029", "line or paragraph separator in nickname"},
        {"a\nb", "control character in nickname"},
        {"\x1B[31mred", "control character in nickname"},
        {"a\u0085", "control character in nickname"},
        {"\xC0\xAF", "nickname not valid UTF-8"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NicknameRules::Check(c.nick), c.refusal) << NicknameRules::Escape(c.nick);
    }
    EXPECT_EQ(NicknameRules::Check(std::string(32, 'a')), "");
    EXPECT_EQ(NicknameRules::Check(std::string(33, 'a')), "nickname longer than 32 characters");
    EXPECT_EQ(NicknameRules::Check(std::string(257, 'a')), "nickname longer than 256 bytes");
}

TEST(NicknameRules, EscapesWhatCouldForgeOrHideText) {
    struct Case {
        const char* nick;
        const char* escaped;
    };
    const Case cases[] = {
        {"Zażółć 🚗", "Zażółć 🚗"},
        {"a\nb\r", "a\\x0Ab\\x0D"},
        {"\x1B[2J", "\\x1B[2J"},
        {"say \"hi\" \\o/", "say \\\"hi\\\" \\\\o/"},
        {"a\u202Eb\u2066", "a\\u{202E}b\\u{2066}"},
        {"\u2028\u2029\uFEFF\u200B", "\\u{2028}\\u{2029}\\u{FEFF}\\u{200B}"},
        {"a\u0085", "a\\x85"},
        {"\U0001F468\u200D\U0001F469", "\U0001F468\u200D\U0001F469"},  // joiners inside an emoji stay
        {"\U000E0041", "\\u{E0041}"},
        {"ok\xC3(\xFF", "ok\\xC3(\\xFF"},  // malformed: bytes shown by value
        {"\xC3\xA9\xFF", "\\xC3\\xA9\\xFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NicknameRules::Escape(c.nick), c.escaped) << c.escaped;
    }
}
