#pragma once
// One texture of rasterised glyphs of one font at one pixel size: white texels whose alpha is the
// glyph's coverage, packed in shelves. Glyphs are added on first use, filled or with an outline of a
// given width (the outline form is the glyph grown by FT_Stroker, drawn behind the filled form).
// Font owns its atlases; text meshes and the layout generator read glyphs from them. Main thread only.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

/// Where a glyph lies in its atlas and how it sits on the baseline, in pixels of the atlas' size.
struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  ///< texture rectangle (v0 the bottom row)
    int width = 0, height = 0;             ///< bitmap size, pixels
    int left = 0, top = 0;                 ///< bitmap's left edge and top edge from the pen position
    float advance = 0;                     ///< pen advance, pixels
};

class GlyphAtlas {
public:
    /// An empty atlas of width x height texels.
    GlyphAtlas(int pixelSize, int width, int height);

    int PixelSize() const { return pixelSize; }
    /// The glyph stored under key, or none.
    const Glyph* Find(std::uint64_t key) const;
    /// Copies an 8-bit coverage bitmap (rows top first, pitch bytes per row) into free space and
    /// stores it under key; false when the atlas is full.
    bool Add(std::uint64_t key, const Glyph& metrics, const std::uint8_t* coverage, int pitch);
    /// Forgets every glyph (a full atlas starts over; meshes built before must be rebuilt).
    void Clear();
    /// Counts clears: a mesh built at another generation must be laid out again.
    int Generation() const { return generation; }
    /// The texture, with every glyph added so far uploaded.
    const std::shared_ptr<Texture>& GetTexture();
    int Width() const { return width; }
    int Height() const { return height; }
    /// Coverage 0..255 of texel (x, y), y from the bottom row (tests).
    std::uint8_t AlphaAt(int x, int y) const;

private:
    int pixelSize, width, height;
    int shelfX = 1, shelfY = 1, shelfHeight = 0;
    int generation = 0;
    bool dirty = true;
    std::vector<std::uint8_t> rgba;
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    std::shared_ptr<Texture> texture = std::make_shared<Texture>();
};

}  // namespace engine
