/*
 * Turns tagged UTF-8 into a flat list of code points that each carry their final colour, so layout
 * needs no knowledge of markup. Parse walks the text once, asks ReadTag at each '<', and keeps the
 * open colours on a stack whose top colours the next character. ReadTag passes colour values on to
 * ParseColor. Strip reuses Parse and keeps just the codes, so both agree on what counts as a tag.
 */
#include "engine/text/RichText.h"

#include <cctype>
#include <utility>

#include "engine/core/Utf16.h"

namespace engine {
namespace {

struct Named {
    const char* name;
    Color color;
};
const Named NAMES[] = {
    {"white", {1, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"red", {1, 0, 0, 1}},
    {"green", {0, 0.5f, 0, 1}},
    {"lime", {0, 1, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 0.92f, 0.016f, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"aqua", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"orange", {1, 0.65f, 0, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"silver", {0.75f, 0.75f, 0.75f, 1}},
    {"purple", {0.5f, 0, 0.5f, 1}},
    {"brown", {0.65f, 0.16f, 0.16f, 1}},
};

int Hex(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The tag that begins at text[at] ('<'): its kind and, for colours, the colour; the index after '>'.
enum class Tag { None, ColorOpen, ColorClose, Dropped };

// On None, end may already have moved, so the caller must ignore it then.
Tag ReadTag(const std::vector<char32_t>& text, std::size_t at, std::size_t& end, Color& color) {
    std::size_t close = at + 1;
    // Another '<' ends the search, so in "<a <b>" the first '<' stays text and the tag after it is
    // still found. The '>' may lie at most 64 characters after the '<', which bounds the scan.
    while (close < text.size() && text[close] != '>' && text[close] != '<' && close - at < 64) {
        ++close;
    }
    if (close >= text.size() || text[close] != '>') {
        return Tag::None;
    }
    std::string inner;
    for (std::size_t i = at + 1; i < close; ++i) {
        // Checked before the narrowing cast: U+0162 would otherwise shrink to 'b' and pass for a
        // tag.
        if (text[i] > 127) {
            return Tag::None;
        }
        inner += static_cast<char>(text[i]);
    }
    end = close + 1;
    if (inner == "/color") {
        return Tag::ColorClose;
    }
    if (inner == "b" || inner == "/b" || inner == "i" || inner == "/i" || inner == "/size" ||
        inner.rfind("size=", 0) == 0) {
        return Tag::Dropped;
    }
    if (inner.rfind("color=", 0) == 0) {
        std::string value = inner.substr(6);
        // The length test keeps a lone quote from counting as its own closing partner.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        if (RichText::ParseColor(value, color)) {
            return Tag::ColorOpen;
        }
    }
    return Tag::None;
}

}  // namespace

bool RichText::ParseColor(std::string_view value, Color& color) {
    if (!value.empty() && value.front() == '#') {
        std::string_view digits = value.substr(1);
        std::vector<float> v;
        for (char c : digits) {
            if (Hex(c) < 0) {
                return false;
            }
            v.push_back(static_cast<float>(Hex(c)));
        }
        if (v.size() == 3 || v.size() == 4) {
            // One digit over 15 equals the doubled digit over 255: 8 gives 8/15, the same as 0x88
            // = 136/255.
            color = Color(v[0] / 15.0f, v[1] / 15.0f, v[2] / 15.0f, v.size() == 4 ? v[3] / 15.0f : 1.0f);
            return true;
        }
        if (v.size() == 6 || v.size() == 8) {
            auto byte = [&v](std::size_t i) { return (v[i] * 16 + v[i + 1]) / 255.0f; };
            color = Color(byte(0), byte(2), byte(4), v.size() == 8 ? byte(6) : 1.0f);
            return true;
        }
        return false;
    }
    std::string lower;
    for (char c : value) {
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const Named& named : NAMES) {
        if (lower == named.name) {
            color = named.color;
            return true;
        }
    }
    return false;
}

std::vector<RichText::Character> RichText::Parse(std::string_view utf8, const Color& base, bool rich) {
    const std::vector<char32_t> text = Utf16::CodePoints(utf8);
    std::vector<Character> out;
    out.reserve(text.size());
    std::vector<Color> stack{base};
    for (std::size_t i = 0; i < text.size();) {
        if (rich && text[i] == '<') {
            std::size_t end = i;
            Color color;
            Tag tag = ReadTag(text, i, end, color);
            if (tag != Tag::None) {
                if (tag == Tag::ColorOpen) {
                    // The tag's alpha is scaled by the base alpha, so fading the whole text fades
                    // tagged parts too: 0.5 in the tag under a base of 0.5 gives 0.25.
                    stack.push_back(Color(color.r, color.g, color.b, color.a * base.a));
                } else if (tag == Tag::ColorClose && stack.size() > 1) {
                    // The base entry is never popped, so a stray closing tag vanishes from the
                    // text and stack.back() stays valid.
                    stack.pop_back();
                }
                i = end;
                continue;
            }
        }
        out.push_back({text[i], stack.back()});
        ++i;
    }
    return out;
}

std::string RichText::Strip(std::string_view utf8) {
    std::u16string out;
    for (const Character& c : Parse(utf8, Color(1.0f))) {
        std::u16string piece;
        // Codes above 0xFFFF need a surrogate pair: U+1F600 leaves v = 0xF600, which splits into
        // 0xD83D and 0xDE00.
        if (c.code >= 0x10000) {
            const char32_t v = c.code - 0x10000;
            piece = {static_cast<char16_t>(0xD800 + (v >> 10)), static_cast<char16_t>(0xDC00 + (v & 0x3FF))};
        } else {
            piece = {static_cast<char16_t>(c.code)};
        }
        out += piece;
    }
    return Utf16::ToUtf8(out);
}

}  // namespace engine
