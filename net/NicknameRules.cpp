/*
 * Decides whether a nickname is acceptable, counts its user-perceived characters and turns
 * nicknames into escaped text for logs. Check turns away empty, oversized and malformed input
 * before splitting it into code points, then walks those once and returns the first reason to
 * refuse. Starts marks where each user-perceived character begins, and both the count and the
 * visibility test rest on those marks. The character classes are sorted range tables that In
 * searches, with their order verified at compile time. No state is kept between calls.
 */
#include "net/NicknameRules.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/core/Utf16.h"

namespace {

// Both ends are inclusive, so a single code point is a range with first equal to last.
struct Range {
    char32_t first, last;
};

// Each range must begin after the previous one ends, because In looks at one candidate range only.
// Neighbours that touch without sharing a code point pass.
template <std::size_t N>
constexpr bool Sorted(const std::array<Range, N>& ranges) {
    for (std::size_t i = 1; i < N; ++i) {
        if (ranges[i].first <= ranges[i - 1].last) {
            return false;
        }
    }
    return true;
}

// Finds the first range that begins after cp; only the range before it can hold cp. For 0x0485 in
// ATTACHING the search stops at 0x0591, and the range before, 0x0483 to 0x0489, contains it.
template <std::size_t N>
bool In(const std::array<Range, N>& ranges, char32_t cp) {
    auto it = std::upper_bound(ranges.begin(), ranges.end(), cp,
                               [](char32_t value, const Range& range) { return value < range.first; });
    // When cp lies below the first range there is no earlier range, so this test must come before
    // std::prev.
    return it != ranges.begin() && cp <= std::prev(it)->last;
}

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
static_assert(Sorted(ATTACHING));

// The format characters (general category Cf).
constexpr std::array<Range, 21> FORMAT = {{
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
}};
static_assert(Sorted(FORMAT));

// The bidi controls: marks, embeddings, overrides and isolates.
constexpr std::array<Range, 4> BIDI = {
    {{0x061C, 0x061C}, {0x200E, 0x200F}, {0x202A, 0x202E}, {0x2066, 0x2069}}};
static_assert(Sorted(BIDI));

// Format characters that join the visible character after them (number signs of Arabic,
// Syriac and Kaithi).
constexpr std::array<Range, 7> PREPENDED = {{{0x0600, 0x0605},
                                             {0x06DD, 0x06DD},
                                             {0x070F, 0x070F},
                                             {0x0890, 0x0891},
                                             {0x08E2, 0x08E2},
                                             {0x110BD, 0x110BD},
                                             {0x110CD, 0x110CD}}};
static_assert(Sorted(PREPENDED));

// Characters that show nothing on their own: spaces and the Hangul and braille blanks.
constexpr std::array<Range, 11> BLANK = {{
    {0x0020, 0x0020},
    {0x00A0, 0x00A0},
    {0x034F, 0x034F},
    {0x115F, 0x1160},
    {0x1680, 0x1680},
    {0x2000, 0x200A},
    {0x202F, 0x202F},
    {0x205F, 0x205F},
    {0x2800, 0x2800},
    {0x3000, 0x3000},
    {0x3164, 0x3164},
}};
static_assert(Sorted(BLANK));

constexpr char32_t ZERO_WIDTH_NON_JOINER = 0x200C;
constexpr char32_t ZERO_WIDTH_JOINER = 0x200D;

// The 26 flag letters; two in a row make one flag.
bool RegionalIndicator(char32_t cp) {
    return cp >= 0x1F1E6 && cp <= 0x1F1FF;
}

bool Control(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

// These two are in none of the range tables and are not controls, so every caller has to test for
// them separately.
bool Separator(char32_t cp) {
    return cp == 0x2028 || cp == 0x2029;
}

// Tags are listed in both ATTACHING and FORMAT: they extend a character, yet need a special case
// to be accepted in Check.
bool Tag(char32_t cp) {
    return cp >= 0xE0020 && cp <= 0xE007F;
}

/// A character that shows something when it begins a user-perceived character.
bool VisibleBase(char32_t cp) {
    return !Control(cp) && !Separator(cp) && !In(FORMAT, cp) && !In(BLANK, cp) && !In(ATTACHING, cp) &&
           cp != 0xFFA0;
}

/// For each code point, whether it begins a user-perceived character.
std::vector<bool> Starts(const std::vector<char32_t>& codePoints) {
    std::vector<bool> starts(codePoints.size());
    char32_t previous = 0;
    // True while the last code point is a regional indicator still waiting for its partner.
    bool openFlag = false;
    for (std::size_t i = 0; i < codePoints.size(); ++i) {
        char32_t cp = codePoints[i];
        // The first code point has nothing to join, so it begins a character even if it is a
        // combining mark. Woman, zero-width joiner, man gives true, false, false: the joiner
        // attaches by table, and the man because of the joiner before it.
        bool joins = i > 0 && (In(ATTACHING, cp) || previous == ZERO_WIDTH_JOINER ||
                               (RegionalIndicator(cp) && openFlag));
        starts[i] = !joins;
        // An indicator that completes a flag closes it, so the next one opens a new flag. Four
        // indicators in a row give true, false, true, false, which is two characters.
        openFlag = RegionalIndicator(cp) && !(joins && openFlag);
        previous = cp;
    }
    return starts;
}

// Expects a valid code point, which its caller gets from text already checked as UTF-8. U+20AC
// takes the three-byte form: 0xE0 with 0x2, 0x80 with 0x02 and 0x80 with 0x2C give E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendHex(std::string& out, const char* format, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    out += text;
}

}  // namespace

int NicknameRules::CountCharacters(std::string_view utf8) {
    std::vector<bool> starts = Starts(engine::Utf16::CodePoints(utf8));
    return static_cast<int>(std::count(starts.begin(), starts.end(), true));
}

std::string NicknameRules::Check(std::string_view nick) {
    if (nick.empty()) {
        return "empty nickname";
    }
    // Limits the work below, since one character can carry any number of combining marks. 256
    // bytes leave an average of 8 for each of 32 characters.
    if (nick.size() > MAX_BYTES) {
        return "nickname longer than " + std::to_string(MAX_BYTES) + " bytes";
    }
    if (!engine::Utf16::IsValidUtf8(nick)) {
        return "nickname not valid UTF-8";
    }
    std::vector<char32_t> codePoints = engine::Utf16::CodePoints(nick);
    std::vector<bool> starts = Starts(codePoints);
    bool anyVisible = false;
    bool characterVisible = false;  // the user-perceived character being walked shows something
    for (std::size_t i = 0; i < codePoints.size(); ++i) {
        char32_t cp = codePoints[i];
        bool nextVisible = i + 1 < codePoints.size() && VisibleBase(codePoints[i + 1]);
        // characterVisible keeps its value over the code points that attach, so a joiner after an
        // emoji and its skin-tone modifier still sees the emoji as its visible left side.
        if (starts[i]) {
            characterVisible = VisibleBase(cp);
            anyVisible = anyVisible || characterVisible;
        }
        if (Control(cp)) {
            return "control character in nickname";
        }
        if (Separator(cp)) {
            return "line or paragraph separator in nickname";
        }
        // Every bidi control is also in FORMAT; testing here first gives the more exact reason and
        // keeps them away from the exceptions below.
        if (In(BIDI, cp)) {
            return "bidi control in nickname";
        }
        if (!In(FORMAT, cp)) {
            continue;
        }
        // Format characters are refused unless a case below finds what they join. The letter a, a
        // zero-width joiner and b pass; without the b, nextVisible is false and the nickname is
        // refused.
        bool joinsVisible = false;
        if (cp == ZERO_WIDTH_JOINER || cp == ZERO_WIDTH_NON_JOINER || (cp >= 0x13430 && cp <= 0x1343F)) {
            joinsVisible = characterVisible && nextVisible;
        } else if (Tag(cp)) {
            // A tag at the very start of the nickname begins a character itself and so has no base
            // to attach to.
            joinsVisible = characterVisible && !starts[i];
        } else if (In(PREPENDED, cp)) {
            joinsVisible = nextVisible;
            anyVisible = anyVisible || nextVisible;
        }
        if (!joinsVisible) {
            return "format character in nickname";
        }
    }
    // Reached by nicknames made only of blanks, or of a lone combining mark. Blanks beside a
    // visible character are accepted.
    if (!anyVisible) {
        return "no visible character in nickname";
    }
    if (CountCharacters(nick) > MAX_CHARACTERS) {
        return "nickname longer than " + std::to_string(MAX_CHARACTERS) + " characters";
    }
    // The empty string means acceptance.
    return {};
}

std::string NicknameRules::Escape(std::string_view nick) {
    std::string out;
    out.reserve(nick.size());
    if (!engine::Utf16::IsValidUtf8(nick)) {
        // Malformed text: only printable ASCII is kept, every other byte is shown by its value.
        for (char c : nick) {
            // Where char is signed, a byte such as 0xC3 would be negative and print as FFFFFFC3
            // without this cast.
            auto byte = static_cast<unsigned char>(c);
            if (byte == '\\' || byte == '"') {
                // Escaping the backslash itself keeps a typed \x1B, shown as \\x1B, distinct from
                // a real escape byte.
                out += '\\';
                out += c;
            } else if (byte >= 0x20 && byte < 0x7F) {
                out += c;
            } else {
                // One bad byte puts the whole nickname on this path, so well-formed multi-byte
                // characters in it are shown byte by byte too.
                AppendHex(out, "\\x%02X", byte);
            }
        }
        return out;
    }
    for (char32_t cp : engine::Utf16::CodePoints(nick)) {
        if (cp == '\\' || cp == '"') {
            out += '\\';
            out += static_cast<char>(cp);
        } else if (Control(cp)) {
            AppendHex(out, "\\x%02X", static_cast<unsigned>(cp));
        } else if (Separator(cp) ||
                   (In(FORMAT, cp) && cp != ZERO_WIDTH_JOINER && cp != ZERO_WIDTH_NON_JOINER)) {
            AppendHex(out, "\\u{%04X}", static_cast<unsigned>(cp));
        } else {
            AppendUtf8(out, cp);
        }
    }
    return out;
}
