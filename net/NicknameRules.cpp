#include "net/NicknameRules.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Utf16.h"

namespace {

struct Range {
    char32_t first, last;
};

// Code points that join the character before them (combining marks of the common scripts,
// joiners, selectors and modifiers). Sorted, not overlapping.
constexpr std::array<Range, 48> ATTACHING = {{
    {0x0300, 0x036F},   {0x0483, 0x0489},   {0x0591, 0x05BD},   {0x05BF, 0x05BF},   {0x05C1, 0x05C2},
    {0x05C4, 0x05C5},   {0x05C7, 0x05C7},   {0x0610, 0x061A},   {0x064B, 0x065F},   {0x0670, 0x0670},
    {0x06D6, 0x06DC},   {0x06DF, 0x06E4},   {0x06E7, 0x06E8},   {0x06EA, 0x06ED},   {0x0711, 0x0711},
    {0x0730, 0x074A},   {0x07A6, 0x07B0},   {0x07EB, 0x07F3},   {0x0816, 0x082D},   {0x0859, 0x085B},
    {0x08D3, 0x0903},   {0x093A, 0x093C},   {0x093E, 0x094F},   {0x0951, 0x0957},   {0x0962, 0x0963},
    {0x0981, 0x0983},   {0x09BC, 0x09BC},   {0x09BE, 0x09CD},   {0x0E31, 0x0E31},   {0x0E34, 0x0E3A},
    {0x0E47, 0x0E4E},   {0x1160, 0x11FF},   {0x1AB0, 0x1AFF},   {0x1DC0, 0x1DFF},   {0x200C, 0x200D},
    {0x20D0, 0x20FF},   {0x302A, 0x302F},   {0x3099, 0x309A},   {0xD7B0, 0xD7FF},   {0xFE00, 0xFE0F},
    {0xFE20, 0xFE2F},   {0x10A01, 0x10A0F}, {0x11000, 0x11002}, {0x1D165, 0x1D169}, {0x1D16D, 0x1D172},
    {0x1F3FB, 0x1F3FF}, {0xE0020, 0xE007F}, {0xE0100, 0xE01EF},
}};

constexpr bool Sorted() {
    for (std::size_t i = 1; i < ATTACHING.size(); ++i) {
        if (ATTACHING[i].first <= ATTACHING[i - 1].last) {
            return false;
        }
    }
    return true;
}
static_assert(Sorted());

constexpr char32_t ZERO_WIDTH_JOINER = 0x200D;

bool Attaches(char32_t cp) {
    auto it = std::upper_bound(ATTACHING.begin(), ATTACHING.end(), cp,
                               [](char32_t value, const Range& range) { return value < range.first; });
    return it != ATTACHING.begin() && cp <= std::prev(it)->last;
}

bool RegionalIndicator(char32_t cp) {
    return cp >= 0x1F1E6 && cp <= 0x1F1FF;
}

bool Control(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

}  // namespace

int NicknameRules::CountCharacters(std::string_view utf8) {
    int count = 0;
    char32_t previous = 0;
    bool openFlag = false;
    for (char32_t cp : engine::Utf16::CodePoints(utf8)) {
        bool joins = count > 0 &&
                     (Attaches(cp) || previous == ZERO_WIDTH_JOINER || (RegionalIndicator(cp) && openFlag));
        if (!joins) {
            ++count;
        }
        openFlag = RegionalIndicator(cp) && !(joins && openFlag);
        previous = cp;
    }
    return count;
}

std::string NicknameRules::Printable(std::string_view text) {
    static const char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    auto byte = [&out](std::uint8_t b) {
        out += "\\x";
        out += HEX[b >> 4];
        out += HEX[b & 15];
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        if (lead < 0x80) {
            if (lead < 0x20 || lead == 0x7F) {
                byte(lead);
            } else if (lead == '\\') {
                out += "\\\\";
            } else {
                out += static_cast<char>(lead);
            }
            ++i;
            continue;
        }
        const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
        bool whole = length != 0 && lead < 0xF5 && i + length <= text.size();
        char32_t cp = whole ? lead & (0x7F >> length) : 0;
        for (std::size_t k = 1; whole && k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(text[i + k]);
            whole = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        const bool shortest = (length == 3 && cp >= 0x800) || (length == 4 && cp >= 0x10000) || length == 2;
        if (!whole || !shortest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            byte(lead);
            ++i;
            continue;
        }
        if (Control(cp) || cp == 0x2028 || cp == 0x2029) {
            out += "\\u{";
            std::string digits;
            for (char32_t v = cp; v != 0; v >>= 4) {
                digits.insert(digits.begin(), HEX[v & 15]);
            }
            out += digits + "}";
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    return out;
}

std::string NicknameRules::Check(std::string_view nick) {
    if (nick.empty()) {
        return "empty nickname";
    }
    if (nick.size() > MAX_BYTES) {
        return "nickname longer than " + std::to_string(MAX_BYTES) + " bytes";
    }
    if (!engine::Utf16::IsValidUtf8(nick)) {
        return "nickname not valid UTF-8";
    }
    std::vector<char32_t> codePoints = engine::Utf16::CodePoints(nick);
    if (std::any_of(codePoints.begin(), codePoints.end(), Control)) {
        return "control character in nickname";
    }
    if (CountCharacters(nick) > MAX_CHARACTERS) {
        return "nickname longer than " + std::to_string(MAX_CHARACTERS) + " characters";
    }
    return {};
}
