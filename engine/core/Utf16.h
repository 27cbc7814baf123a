#pragma once
// Conversions between the UTF-8 strings the game keeps and the UTF-16 that its files, text assets
// and server messages use. Invalid input never fails: bad sequences become U+FFFD.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Utf16 {
public:
    static std::u16string FromUtf8(std::string_view utf8);
    static std::string ToUtf8(std::u16string_view utf16);
    /// The code points of utf8; each malformed byte becomes U+FFFD.
    static std::vector<char32_t> CodePoints(std::string_view utf8);
    /// True when utf8 is well-formed UTF-8 (no overlongs, surrogates or values past U+10FFFF).
    static bool IsValidUtf8(std::string_view utf8);
};

}  // namespace engine
