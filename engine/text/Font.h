#pragma once
// A typeface for text on screen: a FreeType face by role ("display", "title", "body", named in
// assets/fonts/fonts.json) with a chain of fallback faces for characters it lacks, and one glyph
// atlas per pixel size. A character no face has is drawn as the primary face's replacement box, or
// as a drawn box when no face file could be opened, never as nothing. Fonts are cached by name for
// the life of the process. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/GlyphAtlas.h"

namespace engine {

/// Vertical measures of a font at one pixel size, pixels.
struct FontMetrics {
    float ascender = 0;    ///< baseline to the top of the tallest letters
    float descender = 0;   ///< baseline to the bottom of descenders (negative)
    float lineHeight = 0;  ///< baseline to baseline
};

class Font {
public:
    /// The font of a role in assets/fonts/fonts.json, or of a font file path; cached by name.
    static std::shared_ptr<Font> Load(const std::string& name);
    /// Forgets the cached fonts (tests; meshes keep the fonts they hold).
    static void ClearCache();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Name() const { return name; }
    /// Whether some face file was opened (else every glyph is a drawn box).
    bool HasFaces() const { return !faces.empty(); }
    /// Whether a face of the chain has a glyph for c.
    bool HasCharacter(char32_t c) const;
    FontMetrics Metrics(int pixelSize);
    /// The glyph of c at pixelSize, filled (outline 0) or grown by outline pixels; added to the atlas
    /// on first use. Space-like characters have an empty bitmap and only an advance.
    const Glyph& GetGlyph(char32_t c, int pixelSize, int outline = 0);
    /// The atlas of a pixel size (made on first use).
    GlyphAtlas& Atlas(int pixelSize);

private:
    explicit Font(std::string name);

    std::string name;
    std::vector<void*> faces;  // FT_Face, primary first
    std::map<int, std::unique_ptr<GlyphAtlas>> atlases;
    std::map<int, FontMetrics> metrics;
    Glyph fallbackGlyph;
};

}  // namespace engine
