/*
 * Keeps an object's mesh and materials in step with its text. The setters mark changes and call
 * Refresh, which rebuilds when something changed or when the shared glyph atlas was cleared since
 * the last build. Build runs the generator in font pixels, and ApplyQuads scales the quads to
 * object units and groups them by colour, one submesh and one material each.
 */
#include "engine/text/TextMesh.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/MeshFilter.h"

namespace engine {

void TextMesh::Awake() {
    Refresh();
}

void TextMesh::SetText(const std::string& value) {
    if (value != text) {
        text = value;
        dirty = true;
    }
    // Called even for an unchanged text, since the atlas may have been cleared in the meantime.
    Refresh();
}

void TextMesh::SetColor(const Color& value) {
    if (value != color) {
        color = value;
        dirty = true;
    }
    Refresh();
}

void TextMesh::Refresh() {
    if (generator.Atlas() && generator.Atlas()->Generation() != atlasGeneration) {
        dirty = true;  // the atlas started over: the old uvs point at other glyphs
    }
    if (dirty) {
        Build();
    }
}

void TextMesh::Build() {
    dirty = false;
    // The font is looked up again just when its name changed. Holding loadedFont also keeps alive
    // the atlas that the generator points to.
    if (!loadedFont || loadedFontName != font) {
        loadedFont = Font::Load(font);
        loadedFontName = font;
    }
    // A characterSize of 0.5 at fontSize 64 gives 1/128 unit per pixel, so a maxWidth of 2 wraps
    // at 256 pixels.
    const float scale = characterSize / static_cast<float>(std::max(fontSize, 1));  // units per pixel
    TextGenerationSettings settings;
    settings.font = loadedFont;
    settings.color = color;
    settings.fontSize = fontSize;
    settings.lineSpacing = lineSpacing;
    settings.richText = richText;
    settings.textAnchor = anchor;
    settings.horizontalWrap = maxWidth > 0;
    settings.generationExtents = Vector2(maxWidth > 0 ? maxWidth / scale : 0.0f, 0.0f);
    const int column = static_cast<int>(anchor) % 3;
    // The pivot follows the anchor's column, so the origin is the left end, centre or right end of
    // the lines. A right anchor with width 200 puts the rectangle at -200..0. The rectangle's
    // height is 0, so the row alone places the block above, around or below the origin.
    settings.pivot = Vector2(static_cast<float>(column) * 0.5f, 0.5f);
    settings.outline = outline;
    settings.outlineColor = outlineColor;
    // Must be the size Populate picks, which at the default scaleFactor of 1 is fontSize, at least
    // 1; otherwise the generation of another atlas would be watched.
    GlyphAtlas& atlas = loadedFont->Atlas(std::max(fontSize, 1));
    const int before = atlas.Generation();
    generator.Populate(text, settings);
    if (atlas.Generation() != before) {
        generator.Populate(text, settings);  // the atlas started over mid-layout: lay out on the fresh one
    }
    atlasGeneration = atlas.Generation();

    // GetTexture comes after the layout because it uploads the glyphs that the layout has just
    // added.
    ApplyQuads(GetObject(), generator.Vertices(), Vector3(0.0f), scale, atlas.GetTexture(), materials);
}

// The offset is added before scaling, so it is in font pixels. The cached materials are recoloured
// on each call, so objects showing different text need separate caches.
void TextMesh::ApplyQuads(Object& object, const std::vector<TextVertex>& vertices, const Vector3& offset,
                          float scale, const std::shared_ptr<Texture>& atlas,
                          std::vector<std::shared_ptr<Material>>& cache) {
    MeshData mesh;
    std::vector<Color> colors;
    mesh.positions.reserve(vertices.size());
    mesh.uvs.reserve(vertices.size());
    // Submeshes are numbered by a colour's first appearance; outline quads lead the list, so their
    // colour gets submesh 0. The bound skips an incomplete last quad and copes with an empty list.
    for (std::size_t q = 0; q + 3 < vertices.size(); q += 4) {
        const Color& c = vertices[q].color;
        const std::size_t sub =
            static_cast<std::size_t>(std::find(colors.begin(), colors.end(), c) - colors.begin());
        if (sub == colors.size()) {
            colors.push_back(c);
            mesh.subMeshes.emplace_back();
        }
        const auto base = static_cast<std::uint32_t>(mesh.positions.size());
        for (std::size_t k = 0; k < 4; ++k) {
            mesh.positions.push_back((vertices[q + k].position + offset) * scale);
            mesh.normals.emplace_back(0.0f, 0.0f, -1.0f);
            mesh.uvs.push_back(vertices[q + k].uv);
        }
        // Two triangles share the diagonal from top left to bottom right; the second quad, base 4,
        // gives 4, 5, 6 and 4, 6, 7.
        mesh.subMeshes[sub].insert(mesh.subMeshes[sub].end(),
                                   {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    if (MeshFilter* filter = object.GetComponentOptional<MeshFilter>()) {
        filter->SetMesh(std::move(mesh));
    } else {
        object.AddComponent<MeshFilter>().SetMesh(std::move(mesh));
    }
    MeshRenderer* renderer = object.GetComponentOptional<MeshRenderer>();
    if (!renderer) {
        renderer = &object.AddComponent<MeshRenderer>();
    }
    // The cache grows but doesn't shrink here; the renderer gets just as many materials as there
    // are submeshes, in the same order.
    while (cache.size() < colors.size()) {
        auto material = std::make_shared<Material>(ShaderKind::Unlit);
        material->transparent = true;
        material->name = "text";
        material->twoSided = true;  // glyph quads are seen from either side
        cache.push_back(material);
    }
    renderer->sharedMaterials.assign(cache.begin(),
                                     cache.begin() + static_cast<std::ptrdiff_t>(colors.size()));
    for (std::size_t i = 0; i < colors.size(); ++i) {
        cache[i]->SetColor("_Color", colors[i]);
        cache[i]->SetMainTexture(atlas);
    }
}

void TextMesh::Register(ComponentRegistry& registry) {
    // Each name is bound to its member by pointer, so the string doesn't follow when a member is
    // renamed.
    registry.Register<TextMesh>("TextMesh")
        .Field("text", &TextMesh::text)
        .Field("font", &TextMesh::font)
        .Field("fontSize", &TextMesh::fontSize)
        .Field("characterSize", &TextMesh::characterSize)
        .Field("lineSpacing", &TextMesh::lineSpacing)
        .Field("anchor", &TextMesh::anchor)
        .Field("color", &TextMesh::color)
        .Field("richText", &TextMesh::richText)
        .Field("maxWidth", &TextMesh::maxWidth)
        .Field("outline", &TextMesh::outline)
        .Field("outlineColor", &TextMesh::outlineColor);
}

}  // namespace engine
