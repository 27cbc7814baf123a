#pragma once
// What a nickname may be, for the game's nickname dialog and the highscore server alike, and how a
// nickname from anywhere (a file, the server, a player) is written into a log line or a terminal.
//
// An acceptable nickname is well-formed UTF-8 of at most MAX_BYTES bytes and 1 to 32
// user-perceived characters with at least one visible character, and holds no control
// characters, no bidi controls, no line or paragraph separators and no other format characters,
// except those that join visible characters (the zero-width joiner and non-joiner between two
// visible characters, emoji tags after a visible base, prepended number signs before one).
//
// A user-perceived character is a base character together with what attaches to it: combining
// marks, variation selectors, emoji skin-tone modifiers and tags, the character after a zero-width
// joiner, the second regional indicator of a flag, and Hangul vowel and final jamo.

#include <cstddef>
#include <string>
#include <string_view>

class NicknameRules {
public:
    static constexpr int MAX_CHARACTERS = 32;
    static constexpr std::size_t MAX_BYTES = 256;

    /// Empty when nick is acceptable, else why not (for the log line).
    static std::string Check(std::string_view nick);
    /// User-perceived characters of well-formed UTF-8.
    static int CountCharacters(std::string_view utf8);
    /// nick made safe for a log line or a terminal: printable characters as they are; backslash,
    /// double quote, controls, format characters, separators and malformed bytes as escapes
    /// (\\, \", \xNN for a byte below 0x100 or a malformed one, \u{XXXX} otherwise).
    static std::string Escape(std::string_view nick);
};
