/*
 * Finds, rasterises and caches glyphs with FreeType. Load keeps one Font per name, and its
 * constructor opens the face files in order of preference. GetGlyph takes the first face that has
 * the character, draws it at the asked size, with an outline if wanted, and stores it in the atlas
 * of that pixel size, where later calls find it. All fonts share one FreeType library. A face
 * carries its current pixel size as state, so the size is set again before each use.
 */
#include "engine/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/AssetDirectory.h"

namespace engine {
namespace {

FT_Library Library() {
    // Runs once; a failure is remembered as null and not tried again, and fonts then have no
    // faces.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) {
            Log::Error("FreeType not initialised");
            return static_cast<FT_Library>(nullptr);
        }
        return made;
    }();
    return library;
}

std::map<std::string, std::shared_ptr<Font>>& Cache() {
    static std::map<std::string, std::shared_ptr<Font>> cache;
    return cache;
}

// The face files of a role, then the fallback chain, from assets/fonts/fonts.json.
std::vector<std::string> FaceFiles(const std::string& name) {
    std::vector<std::string> files;
    std::ifstream in(AssetDirectory::Resolve("fonts/fonts.json"));
    // With exceptions off, a missing or malformed file gives a discarded value that is not an
    // object, and the name itself is then tried as an asset path.
    nlohmann::json roles = nlohmann::json::parse(in, nullptr, false);
    auto addExisting = [&files](const nlohmann::json& list, bool firstOnly) {
        if (!list.is_array()) {
            return;
        }
        for (const auto& item : list) {
            if (!item.is_string()) {
                continue;
            }
            std::string path = AssetDirectory::Resolve(item.get<std::string>());
            if (std::filesystem::exists(path)) {
                files.push_back(path);
                if (firstOnly) {
                    return;
                }
            }
        }
    };
    // A role adds its first existing file, the fallback list all of its existing ones: role [a, b]
    // with a missing and fallbacks [c, d] give b, c, d. GetGlyph searches the faces in this order.
    if (roles.is_object() && roles.contains("faces") && roles["faces"].contains(name)) {
        addExisting(roles["faces"][name], true);
    } else {
        addExisting(nlohmann::json::array({name}), true);
    }
    if (roles.is_object() && roles.contains("fallback")) {
        addExisting(roles["fallback"], false);
    }
    return files;
}

constexpr std::uint64_t Key(std::uint32_t index, int face, int outline) {
    // Bits 0-31 hold the glyph index, 32-39 the face, 40 and up the outline: index 5, face 1,
    // outline 2 give 0x20100000005. The face must stay below 256. The pixel size is left out
    // because each size has its own atlas.
    return (static_cast<std::uint64_t>(outline) << 40) | (static_cast<std::uint64_t>(face) << 32) | index;
}

int AtlasSide(int pixelSize) {
    return pixelSize <= 40 ? 512 : (pixelSize <= 80 ? 1024 : 2048);
}

// An outlined box of the given size: the replacement of a character no face has.
std::vector<std::uint8_t> BoxBitmap(int w, int h, int stroke) {
    std::vector<std::uint8_t> bitmap(static_cast<std::size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (x < stroke || y < stroke || x >= w - stroke || y >= h - stroke) {
                bitmap[static_cast<std::size_t>(y) * w + x] = 255;
            }
        }
    }
    return bitmap;
}

}  // namespace

std::shared_ptr<Font> Font::Load(const std::string& name) {
    auto& cache = Cache();
    if (auto found = cache.find(name); found != cache.end()) {
        return found->second;
    }
    std::shared_ptr<Font> font(new Font(name));
    // A font without faces is cached too, so its files are not looked for again until ClearCache.
    cache[name] = font;
    return font;
}

void Font::ClearCache() {
    // Fonts still held elsewhere live on; the next Load of their name makes a new one.
    Cache().clear();
}

Font::Font(std::string fontName) : name(std::move(fontName)) {
    FT_Library library = Library();
    if (!library) {
        return;
    }
    for (const std::string& file : FaceFiles(name)) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, file.c_str(), 0, &face) == 0) {
            faces.push_back(face);
        } else {
            Log::Error("font face not opened " + file);
        }
    }
    if (faces.empty()) {
        Log::Error("no font face for " + name + "; text shows as boxes");
    }
}

Font::~Font() {
    for (void* face : faces) {
        FT_Done_Face(static_cast<FT_Face>(face));
    }
}

bool Font::HasCharacter(char32_t c) const {
    return std::any_of(faces.begin(), faces.end(),
                       [c](void* face) { return FT_Get_Char_Index(static_cast<FT_Face>(face), c) != 0; });
}

FontMetrics Font::Metrics(int pixelSize) {
    if (auto found = metrics.find(pixelSize); found != metrics.end()) {
        return found->second;
    }
    FontMetrics m;
    // Without a face, a size of 20 gives 16, -4 and 24.
    if (faces.empty()) {
        m.ascender = static_cast<float>(pixelSize) * 0.8f;
        m.descender = -static_cast<float>(pixelSize) * 0.2f;
        m.lineHeight = static_cast<float>(pixelSize) * 1.2f;
    } else {
        FT_Face face = static_cast<FT_Face>(faces.front());
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
        // FreeType counts in 1/64 pixel: 1216 means 19 px. The first face alone is asked, so
        // fallback glyphs do not change the line height.
        m.ascender = static_cast<float>(face->size->metrics.ascender) / 64.0f;
        m.descender = static_cast<float>(face->size->metrics.descender) / 64.0f;
        m.lineHeight = static_cast<float>(face->size->metrics.height) / 64.0f;
    }
    metrics[pixelSize] = m;
    return m;
}

GlyphAtlas& Font::Atlas(int pixelSize) {
    auto& atlas = atlases[pixelSize];
    if (!atlas) {
        const int side = AtlasSide(pixelSize);
        atlas = std::make_unique<GlyphAtlas>(pixelSize, side, side);
    }
    return *atlas;
}

const Glyph& Font::GetGlyph(char32_t c, int pixelSize, int outline) {
    pixelSize = std::max(pixelSize, 1);
    outline = std::clamp(outline, 0, 255);
    GlyphAtlas& atlas = Atlas(pixelSize);
    int faceIndex = -1;
    FT_UInt index = 0;
    for (std::size_t i = 0; i < faces.size() && faceIndex < 0; ++i) {
        index = FT_Get_Char_Index(static_cast<FT_Face>(faces[i]), c);
        if (index != 0) {
            faceIndex = static_cast<int>(i);
        }
    }
    if (faceIndex < 0 && !faces.empty()) {
        faceIndex = 0;  // glyph 0: the face's own replacement box
        index = 0;
    }
    // Without faces all characters share one key, so one box per size and outline serves them all.
    const std::uint64_t key =
        faceIndex < 0 ? Key(0xFFFFFFFFu, 0xFF, outline) : Key(index, faceIndex, outline);
    if (const Glyph* found = atlas.Find(key)) {
        return *found;
    }

    Glyph glyph;
    std::vector<std::uint8_t> pixels;
    int pitch = 0;
    if (faceIndex < 0) {
        // No face at all: a box the size of a capital letter.
        glyph.width = std::max(2, pixelSize * 5 / 10) + 2 * outline;
        glyph.height = std::max(2, pixelSize * 7 / 10) + 2 * outline;
        // The outline widens the box on each side: at 20 px with outline 2 it is 14 by 18, with
        // left -2, top 16, a border of 3 and an advance of 13.
        glyph.left = -outline;
        glyph.top = glyph.height - outline;
        glyph.advance = static_cast<float>(pixelSize) * 0.65f;
        pixels = BoxBitmap(glyph.width, glyph.height, std::max(1, pixelSize / 14) + outline);
        pitch = glyph.width;
    } else {
        FT_Face face = static_cast<FT_Face>(faces[static_cast<std::size_t>(faceIndex)]);
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
        FT_Glyph shape = nullptr;
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP) != 0 || FT_Get_Glyph(face->glyph, &shape) != 0) {
            static const Glyph empty;
            return empty;
        }
        // Taken from the face's slot, not from the stroked shape, so outlined and plain text
        // advance alike.
        glyph.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
        if (outline > 0 && shape->format == FT_GLYPH_FORMAT_OUTLINE) {
            FT_Stroker stroker = nullptr;
            FT_Stroker_New(Library(), &stroker);
            // The radius is in 1/64 pixel too: outline 2 gives 128. In the next call, false asks
            // for the outer border, and true frees the old shape and puts the new one in its
            // place.
            FT_Stroker_Set(stroker, outline * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
            FT_Glyph_StrokeBorder(&shape, stroker, false, true);
            FT_Stroker_Done(stroker);
        }
        // On success shape becomes the bitmap glyph and the old one is freed; on failure it stays
        // as it was, so FT_Done_Glyph fits both cases.
        if (FT_Glyph_To_Bitmap(&shape, FT_RENDER_MODE_NORMAL, nullptr, true) == 0) {
            FT_BitmapGlyph bitmap = reinterpret_cast<FT_BitmapGlyph>(shape);
            glyph.width = static_cast<int>(bitmap->bitmap.width);
            glyph.height = static_cast<int>(bitmap->bitmap.rows);
            glyph.left = bitmap->left;
            glyph.top = bitmap->top;
            // The sign of pitch tells the row direction; its size is the bytes per row, which can
            // exceed the width. The pixels are copied because FT_Done_Glyph frees the bitmap.
            pitch = std::abs(bitmap->bitmap.pitch);
            pixels.assign(bitmap->bitmap.buffer,
                          bitmap->bitmap.buffer + static_cast<std::size_t>(pitch) * glyph.height);
        }
        FT_Done_Glyph(shape);
    }
    // A full atlas is emptied and the glyph added once more; the other glyphs are drawn again when
    // next asked for.
    if (glyph.width > 0 && glyph.height > 0 && !atlas.Add(key, glyph, pixels.data(), pitch)) {
        Log::Error("glyph atlas of " + name + " at " + std::to_string(pixelSize) + " px full; starting over");
        atlas.Clear();
        atlas.Add(key, glyph, pixels.data(), pitch);
    } else if (glyph.width == 0 || glyph.height == 0) {
        atlas.Add(key, glyph, pixels.data(), 0);  // an advance only (spaces)
    }
    if (const Glyph* added = atlas.Find(key)) {
        return *added;
    }
    // Reached when the glyph is not in the atlas even now; the member keeps the returned reference
    // valid after this call, until the next such glyph overwrites it.
    fallbackGlyph = glyph;
    return fallbackGlyph;
}

}  // namespace engine
