/*
 * Lays a string out in stages that build on each other. Populate measures one advance per
 * character, splits the characters into lines by those advances, then walks the lines downwards to
 * place glyph quads. Measuring and placing use the same pixel size, and toUnits converts atlas
 * pixels to layout units. The uvs hold for one atlas generation, so a caller has to compare
 * generations around the call, as TextMesh::Build does.
 */
#include "engine/text/TextGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/text/RichText.h"

namespace engine {
namespace {

// These characters separate words, are left out of a line's width when they trail, and get no
// quad, yet still advance the pen.
bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x00A0 || c == 0x3000;
}

struct LaidLine {
    std::size_t begin = 0, end = 0;  // characters [begin, end), the break excluded
    float width = 0;
};

}  // namespace

// Leaves atlas alone; Populate resets it separately, so that a call without a font ends with no
// atlas.
void TextGenerator::Invalidate() {
    vertices.clear();
    lines.clear();
    characters.clear();
    rect = bounds = TextRect{};
}

bool TextGenerator::Populate(const std::string& text, const TextGenerationSettings& settings) {
    Invalidate();
    atlas = nullptr;
    if (!settings.font) {
        return false;
    }
    Font& font = *settings.font;
    const float scale = std::max(settings.scaleFactor, 1e-3f);
    // Atlas sizes are whole pixels of at least 1, so toUnits divides by the rounded size to keep
    // the layout at fontSize. With fontSize 15 and scaleFactor 1.5, 22.5 rounds to 23 and toUnits
    // is 15/23.
    const int pixelSize =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(settings.fontSize) * scale)));
    const float toUnits = static_cast<float>(settings.fontSize) /
                          static_cast<float>(pixelSize);  // atlas pixels -> layout units
    // A plain pointer to an atlas the font owns: it must not be used after the last reference to
    // the font is gone.
    atlas = &font.Atlas(pixelSize);
    const FontMetrics metrics = font.Metrics(pixelSize);
    const float lineHeight = metrics.lineHeight * toUnits * settings.lineSpacing;
    const float ascender = metrics.ascender * toUnits;

    const std::vector<RichText::Character> chars = RichText::Parse(text, settings.color, settings.richText);
    std::vector<float> advances(chars.size(), 0.0f);
    // Line feeds keep advance 0 and never ask the font for a glyph.
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (chars[i].code != '\n') {
            advances[i] = font.GetGlyph(chars[i].code, pixelSize).advance * toUnits;
        }
    }

    // Break into lines: at line feeds, and with wrapping before a word that would overhang.
    const float wrapWidth = settings.horizontalWrap && settings.generationExtents.x > 0
                                ? settings.generationExtents.x
                                : std::numeric_limits<float>::infinity();
    std::vector<LaidLine> laid;
    LaidLine line;
    std::size_t i = 0;
    auto widthOf = [&](std::size_t from, std::size_t to) {
        float w = 0;
        for (std::size_t k = from; k < to; ++k)
            w += advances[k];
        return w;
    };
    // Closes the current line at end and opens the next at next. The two differ for a line feed,
    // which belongs to neither line, and are equal for a wrap. Trailing spaces stay in the line's
    // range but not in its width, so they don't shift centred or right-aligned text.
    auto finish = [&](std::size_t end, std::size_t next) {
        line.end = end;
        std::size_t visibleEnd = end;
        while (visibleEnd > line.begin && IsSpace(chars[visibleEnd - 1].code))
            --visibleEnd;
        line.width = widthOf(line.begin, visibleEnd);
        laid.push_back(line);
        line = LaidLine{};
        line.begin = next;
    };
    float penX = 0;
    while (i < chars.size()) {
        if (chars[i].code == '\n') {
            finish(i, i + 1);
            penX = 0;
            ++i;
            continue;
        }
        if (IsSpace(chars[i].code)) {
            penX += advances[i];
            ++i;
            continue;
        }
        std::size_t wordEnd = i;
        while (wordEnd < chars.size() && chars[wordEnd].code != '\n' && !IsSpace(chars[wordEnd].code))
            ++wordEnd;
        const float wordWidth = widthOf(i, wordEnd);
        // With a width of 100, a word of 60, a space of 10 and another word of 60 reach 130, so
        // the second word moves down. The i > line.begin test keeps a word that already starts its
        // line from being moved again without end.
        if (penX + wordWidth > wrapWidth && i > line.begin) {
            finish(i, i);  // the word starts the next line
            penX = 0;
            continue;
        }
        if (wordWidth > wrapWidth) {
            // A word longer than a whole line breaks between letters.
            std::size_t k = i;
            // The k == i case takes one letter even if it is wider than the line, so the loop
            // always advances. At width 100, five letters of 30 split into three and two.
            while (k < wordEnd && (k == i || penX + advances[k] <= wrapWidth))
                penX += advances[k++];
            if (k < wordEnd) {
                finish(k, k);
                penX = 0;
                i = k;
                continue;
            }
            i = k;
            continue;
        }
        penX += wordWidth;
        i = wordEnd;
    }
    // Closes the last line even when it is empty, so an empty text has one line and a final line
    // feed adds one.
    finish(chars.size(), chars.size());

    // Place the block in the rectangle.
    const float w = settings.generationExtents.x, h = settings.generationExtents.y;
    rect = TextRect{-settings.pivot.x * w, -settings.pivot.y * h, w, h};
    const int anchor = static_cast<int>(settings.textAnchor);
    const int column = anchor % 3, row = anchor / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    const float blockHeight = lineHeight * static_cast<float>(laid.size());
    // The top edge of the first line, with y up. For the middle row, h = 100 and a block of 40
    // over rect.y = 0 give 70, so the block spans 70 down to 30.
    float top = row == 0 ? rect.y + h : (row == 1 ? rect.y + (h + blockHeight) * 0.5f : rect.y + blockHeight);

    characters.assign(chars.size() + 1, TextCharacter{});
    std::vector<TextVertex> fills;
    float lowX = 0, lowY = 0, highX = 0, highY = 0;
    bool any = false;
    for (std::size_t l = 0; l < laid.size(); ++l) {
        const LaidLine& ll = laid[l];
        const float lineTop = top - lineHeight * static_cast<float>(l);
        lines.push_back(TextLine{static_cast<int>(ll.begin), lineTop, lineHeight});
        float x =
            column == 0 ? rect.x : (column == 1 ? rect.x + (w - ll.width) * 0.5f : rect.x + w - ll.width);
        // Half of the extra line spacing goes above the letters: a natural height of 20 at spacing
        // 1.5 gives 30, and the baseline drops by 5 more.
        const float baseline = lineTop - ascender - (lineHeight - metrics.lineHeight * toUnits) * 0.5f;
        for (std::size_t k = ll.begin; k < ll.end; ++k) {
            characters[k] = TextCharacter{Vector2(x, baseline), advances[k]};
            const char32_t code = chars[k].code;
            if (!IsSpace(code)) {
                // Pass 0 is the outline, skipped when there is none; pass 1 is the fill. Both
                // start from the same pen position, and the pen moves by the fill's advance alone,
                // so an outline doesn't change the spacing.
                for (int pass = settings.outline > 0 ? 0 : 1; pass < 2; ++pass) {
                    const int outline = pass == 0 ? settings.outline : 0;
                    const Glyph& g = font.GetGlyph(code, pixelSize, outline);
                    if (g.width == 0 || g.height == 0) {
                        continue;
                    }
                    const float x0 = x + static_cast<float>(g.left) * toUnits;
                    const float x1 = x0 + static_cast<float>(g.width) * toUnits;
                    const float y1 = baseline + static_cast<float>(g.top) * toUnits;
                    const float y0 = y1 - static_cast<float>(g.height) * toUnits;
                    const Color color = pass == 0 ? settings.outlineColor : chars[k].color;
                    std::vector<TextVertex>& out = pass == 0 ? vertices : fills;
                    out.push_back({Vector3(x0, y1, 0), color, Vector2(g.u0, g.v1)});
                    out.push_back({Vector3(x1, y1, 0), color, Vector2(g.u1, g.v1)});
                    out.push_back({Vector3(x1, y0, 0), color, Vector2(g.u1, g.v0)});
                    out.push_back({Vector3(x0, y0, 0), color, Vector2(g.u0, g.v0)});
                    // The first quad seeds the box; starting from zero would wrongly stretch it to
                    // the origin.
                    if (!any) {
                        lowX = x0, lowY = y0, highX = x1, highY = y1;
                        any = true;
                    }
                    lowX = std::min(lowX, x0), lowY = std::min(lowY, y0);
                    highX = std::max(highX, x1), highY = std::max(highY, y1);
                }
            }
            x += advances[k];
        }
        // After a wrap, ll.end is the first character of the next line, and the next pass
        // overwrites this entry. After a line feed the entry stays.
        if (ll.end < chars.size()) {
            characters[ll.end] = TextCharacter{Vector2(x, baseline), 0.0f};  // the break itself
        }
    }
    characters.pop_back();
    // Outline quads come first, so every fill is drawn over every outline.
    vertices.insert(vertices.end(), fills.begin(), fills.end());
    bounds = any ? TextRect{lowX, lowY, highX - lowX, highY - lowY} : TextRect{rect.x, rect.y, 0, 0};
    return true;
}

}  // namespace engine
