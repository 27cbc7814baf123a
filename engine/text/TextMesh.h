#pragma once
// A 3D text mesh: its object's MeshFilter shows the text as glyph quads and its MeshRenderer draws
// them unlit and blended, one sub-mesh per colour (colour tags give runs of their own). The text is
// anchored on the object's origin (or wrapped at maxWidth), lines spaced by lineSpacing. The mesh is
// rebuilt only when text, colour or layout change. Scene type "TextMesh"; the text renderer, labels
// and the input box use it. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/text/TextGenerator.h"

namespace engine {

class ComponentRegistry;
class Material;
class Object;
class Texture;

class TextMesh : public Component {
public:
    // Configuration (scene fields of the same names).
    std::string text;
    std::string font = "display";  ///< role in assets/fonts/fonts.json, or a font file
    int fontSize = 64;             ///< pixels per em the glyphs are rasterised at
    float characterSize = 0.1f;    ///< world height of one em, scene units
    float lineSpacing = 1;         ///< times the font's line height
    TextAnchor anchor = TextAnchor::MiddleCenter;
    Color color{1.0f};
    bool richText = true;
    float maxWidth = 0;  ///< wrapping width, scene units; 0 keeps each line whole
    int outline = 0;     ///< glyph outline drawn behind the text, pixels of fontSize
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};

    /// Mesh and materials exist before anyone asks for bounds.
    int ExecutionOrder() const override { return -2000; }
    void Awake() override;

    void SetText(const std::string& value);
    void SetColor(const Color& value);
    /// Rebuilds the mesh now if anything changed (renderers and bounds queries call it).
    void Refresh();
    /// Marks the layout as changed (after a field was set directly).
    void MarkDirty() { dirty = true; }
    /// The last layout (for measuring).
    const TextGenerator& Generator() const { return generator; }
    /// Quads in the mesh.
    int QuadCount() const { return generator.QuadCount(); }

    static void Register(ComponentRegistry& registry);

    /// Puts glyph quads into object's MeshFilter and MeshRenderer: position = (vertex + offset) x
    /// scale, one sub-mesh per colour, each drawn unlit and blended with the atlas; materials are
    /// reused from cache. Quads of four vertices each, as the layout generator gives them.
    static void ApplyQuads(Object& object, const std::vector<TextVertex>& vertices, const Vector3& offset,
                           float scale, const std::shared_ptr<Texture>& atlas,
                           std::vector<std::shared_ptr<Material>>& cache);

private:
    void Build();

    TextGenerator generator;
    std::shared_ptr<Font> loadedFont;
    std::string loadedFontName;
    std::vector<std::shared_ptr<Material>> materials;  // one per colour, reused between builds
    int atlasGeneration = -1;
    bool dirty = true;
};

}  // namespace engine
