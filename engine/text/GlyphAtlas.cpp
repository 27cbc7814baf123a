#include "engine/text/GlyphAtlas.h"

#include <algorithm>

namespace engine {
namespace {
constexpr int PADDING = 1;  // texels between glyphs, so linear filtering never bleeds
}  // namespace

GlyphAtlas::GlyphAtlas(int size, int atlasWidth, int atlasHeight)
    : pixelSize(size), width(atlasWidth), height(atlasHeight) {
    Clear();
}

void GlyphAtlas::Clear() {
    glyphs.clear();
    rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;  // white; alpha carries the coverage
    }
    shelfX = shelfY = PADDING;
    shelfHeight = 0;
    ++generation;
    dirty = true;
}

const Glyph* GlyphAtlas::Find(std::uint64_t key) const {
    auto found = glyphs.find(key);
    return found == glyphs.end() ? nullptr : &found->second;
}

bool GlyphAtlas::Add(std::uint64_t key, const Glyph& metrics, const std::uint8_t* coverage, int pitch) {
    const int w = metrics.width, h = metrics.height;
    if (w + 2 * PADDING > width || h + 2 * PADDING > height) {
        return false;
    }
    if (shelfX + w + PADDING > width) {
        shelfX = PADDING;
        shelfY += shelfHeight + PADDING;
        shelfHeight = 0;
    }
    if (shelfY + h + PADDING > height) {
        return false;
    }
    // The texture's rows run bottom first; a bitmap's rows top first. Row r of the bitmap goes to
    // texture row (top - r), where top is the glyph's highest texture row.
    const int bottom = shelfY;
    for (int r = 0; r < h; ++r) {
        const int row = bottom + h - 1 - r;
        for (int c = 0; c < w; ++c) {
            rgba[(static_cast<std::size_t>(row) * width + shelfX + c) * 4 + 3] = coverage[r * pitch + c];
        }
    }
    Glyph glyph = metrics;
    glyph.u0 = static_cast<float>(shelfX) / static_cast<float>(width);
    glyph.u1 = static_cast<float>(shelfX + w) / static_cast<float>(width);
    glyph.v0 = static_cast<float>(bottom) / static_cast<float>(height);
    glyph.v1 = static_cast<float>(bottom + h) / static_cast<float>(height);
    glyphs[key] = glyph;
    shelfX += w + PADDING;
    shelfHeight = std::max(shelfHeight, h);
    dirty = true;
    return true;
}

const std::shared_ptr<Texture>& GlyphAtlas::GetTexture() {
    if (dirty) {
        texture->SetPixels(width, height, rgba);
        dirty = false;
    }
    return texture;
}

std::uint8_t GlyphAtlas::AlphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return 0;
    }
    return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3];
}

}  // namespace engine
