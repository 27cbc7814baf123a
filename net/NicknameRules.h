#pragma once
// What the game and the server accept as a nickname: well-formed UTF-8, 1 to 32 user-perceived
// characters, no control characters, at most MAX_BYTES bytes. A user-perceived character is a base character
// together with what attaches to it: combining marks, variation selectors, emoji skin-tone
// modifiers and tags, the character after a zero-width joiner, the second regional indicator of a
// flag, and Hangul vowel and final jamo.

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
    /// text made safe for a log line or a terminal: control characters, line and paragraph
    /// separators and bytes that are no UTF-8 become \xNN or \u{N} escapes, a backslash becomes two;
    /// everything else stays as it is.
    static std::string Printable(std::string_view text);
};
