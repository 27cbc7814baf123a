#pragma once
// The text layout generator: lays a UTF-8 string (with colour markup) out in a rectangle, line by
// line, and gives one quad of four vertices per visible glyph (top left, top right, bottom right,
// bottom left) with its colour and atlas coordinates, the lines and the characters. Units are font
// pixels, y up; the rectangle spans (0, 0) to generationExtents with its pivot at the origin, so a
// zero-size rectangle anchors the text on the origin itself. Text meshes and the scrolling text
// boxes use it. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Types.h"
#include "engine/text/Font.h"

namespace engine {

/// Where the text block sits in its rectangle (and which way its lines align).
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

struct TextGenerationSettings {
    std::shared_ptr<Font> font;
    Color color{1.0f};      ///< of text outside colour tags
    int fontSize = 64;      ///< pixels per em
    float lineSpacing = 1;  ///< times the font's line height
    bool richText = true;   ///< colour tags are markup, not text
    float scaleFactor = 1;  ///< glyphs are rasterised at fontSize x scaleFactor
    TextAnchor textAnchor = TextAnchor::MiddleCenter;
    Vector2 generationExtents{500.0f, 500.0f};  ///< the rectangle, pixels
    Vector2 pivot{0.0f, 0.0f};                  ///< of the rectangle, 0..1
    bool horizontalWrap = true;                 ///< break lines at the rectangle's width
    bool verticalOverflow = true;               ///< lines below the rectangle are kept
    int outline = 0;                            ///< pixels; >0 adds an outline quad behind each glyph
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
};

struct TextVertex {
    Vector3 position{0.0f};
    Color color{1.0f};
    Vector2 uv{0.0f};
};

struct TextLine {
    int startCharIdx = 0;  ///< first character of the line
    float topY = 0;        ///< top of the line
    float height = 0;
};

struct TextCharacter {
    Vector2 cursorPos{0.0f};  ///< pen position on the baseline
    float advance = 0;
};

struct TextRect {
    float x = 0, y = 0, width = 0, height = 0;
};

class TextGenerator {
public:
    /// Lays text out; false without a font. Results stay until the next call.
    bool Populate(const std::string& text, const TextGenerationSettings& settings);
    /// Forgets the last result, so the next Populate lays out even the same text again.
    void Invalidate();

    const std::vector<TextVertex>& Vertices() const { return vertices; }
    const std::vector<TextLine>& Lines() const { return lines; }
    const std::vector<TextCharacter>& Characters() const { return characters; }
    /// The generation rectangle in the vertices' frame.
    TextRect RectExtents() const { return rect; }
    /// The box around every glyph quad (zero at the anchor for an empty text).
    TextRect Bounds() const { return bounds; }
    /// Quads drawn (outline quads included).
    int QuadCount() const { return static_cast<int>(vertices.size() / 4); }
    /// The atlas that the uvs refer to.
    GlyphAtlas* Atlas() const { return atlas; }

private:
    std::vector<TextVertex> vertices;
    std::vector<TextLine> lines;
    std::vector<TextCharacter> characters;
    TextRect rect, bounds;
    GlyphAtlas* atlas = nullptr;
};

}  // namespace engine
