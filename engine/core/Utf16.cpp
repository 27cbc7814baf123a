/*
 * Converts text between UTF-8 and UTF-16 and checks UTF-8, one code point at a time. The functions
 * that read UTF-8 share DecodeUtf8, which moves the caller's index itself, so their loops have no
 * increment of their own. ToUtf8 joins surrogate pairs and hands each code point to AppendUtf8.
 * Nothing is kept between calls.
 */
#include "engine/core/Utf16.h"

#include <cstdint>

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at text[i], advancing i; malformed input yields U+FFFD and skips one byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& i, bool& valid) {
    // Goes through uint8_t because char may be signed: a byte of 0x80 or more could then be
    // negative and pass for ASCII below.
    auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(text[at]); };
    std::uint8_t lead = byte(i);
    int extra = 0;
    char32_t cp = 0;
    // The smallest code point that needs this sequence length; it refuses overlong forms such as
    // C0 80, which would decode to 0, under 0x80.
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
        valid = false;
        ++i;
        return kReplacement;
    }
    // The last continuation byte sits at i + extra, so that index must lie inside the text before
    // the loop reads it.
    if (i + static_cast<std::size_t>(extra) >= text.size()) {
        valid = false;
        ++i;
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        std::uint8_t next = byte(i + k);
        if ((next & 0xC0) != 0x80) {
            valid = false;
            ++i;
            return kReplacement;
        }
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        valid = false;
        ++i;
        return kReplacement;
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

std::u16string Utf16::FromUtf8(std::string_view utf8) {
    std::u16string out;
    // Enough for any input, since no sequence yields more units than it has bytes.
    out.reserve(utf8.size());
    bool valid = true;
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = DecodeUtf8(utf8, i, valid);
        // Code points past U+FFFF take a surrogate pair, ten bits in each half: U+1F600 leaves
        // 0xF600, which gives D83D DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string Utf16::ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t unit = utf16[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            // A surrogate without its partner is replaced here because AppendUtf8 would encode it
            // unchecked.
            unit = kReplacement;
        }
        AppendUtf8(out, unit);
    }
    return out;
}

std::vector<char32_t> Utf16::CodePoints(std::string_view utf8) {
    std::vector<char32_t> out;
    out.reserve(utf8.size());
    bool valid = true;
    for (std::size_t i = 0; i < utf8.size();) {
        out.push_back(DecodeUtf8(utf8, i, valid));
    }
    return out;
}

bool Utf16::IsValidUtf8(std::string_view utf8) {
    bool valid = true;
    // The flag decides, not the decoded value, so a properly encoded U+FFFD still counts as valid.
    for (std::size_t i = 0; i < utf8.size() && valid;) {
        DecodeUtf8(utf8, i, valid);
    }
    return valid;
}

}  // namespace engine
