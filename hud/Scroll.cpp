/*
 * Lays a string out as a mesh and films it with a private camera into a texture the caller
 * supplies. Start must run first, since it finds the camera and mesh and measures the glyph that
 * text sizes are based on. SetText then fits the camera to the texture, builds the mesh, derives
 * the scroll bounds and shows the top. Later moves only shift the camera between those bounds and
 * render again, without a new layout.
 */
#include "hud/Scroll.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/MeshFilter.h"
#include "engine/text/TextMesh.h"

void Scroll::Start() {
    const engine::Object& self = GetObject();
    eye = &self.FindRequired("camera").RequireComponent<engine::Camera>();
    // With the camera disabled, the texture is painted by the explicit calls in Render, which also
    // counts them.
    eye->enabled = false;
    engine::Object& text = self.FindRequired("text");
    meshFilter = text.GetComponentOptional<engine::MeshFilter>();
    if (meshFilter == nullptr) {
        meshFilter = &text.AddComponent<engine::MeshFilter>();
    }
    meshFilter->SetMesh(engine::MeshData());

    settings = engine::TextGenerationSettings{};
    settings.font = engine::Font::Load(font);
    settings.color = engine::Color(1.0f);
    settings.fontSize = 64;
    settings.lineSpacing = 1;
    settings.richText = true;
    settings.scaleFactor = 1;
    settings.textAnchor = engine::TextAnchor::MiddleCenter;
    settings.generationExtents = engine::Vector2(500.0f, 500.0f);
    settings.pivot = engine::Vector2(0.0f, 0.0f);
    settings.horizontalWrap = true;
    settings.verticalOverflow = true;

    // A sample capital is laid out to learn its height in layout units; SetText divides by it to
    // turn characterSize into scene units.
    generator.Populate("A", settings);
    const auto& vertices = generator.Vertices();
    float lowest = vertices.empty() ? 0.0f : vertices.front().position.y;
    for (const engine::TextVertex& v : vertices) {
        lowest = std::min(lowest, v.position.y);
    }
    unscaledCharacterSize = vertices.empty() ? 1.0f : vertices.front().position.y - lowest;
}

void Scroll::SetText(const std::shared_ptr<engine::RenderTexture>& texture, const std::string& text,
                     float characterScale) {
    eye->SetTargetTexture(texture);
    eye->orthographic = true;
    if (texture) {
        // The orthographic size is half the view's height, chosen so that the width equals
        // ViewWidth: a 20 unit wide view on a 400 by 200 texture gives 20 / 400 * 200 * 0.5 = 5.
        eye->orthographicSize =
            ViewWidth() / static_cast<float>(texture->Width()) * static_cast<float>(texture->Height()) * 0.5f;
    }
    const float scale = characterSize * characterScale / std::max(unscaledCharacterSize, 1e-3f);
    // The wrap width is given in layout units, before scaling, so dividing by scale makes the
    // finished lines fit maxWidth.
    settings.generationExtents = engine::Vector2(maxWidth / scale, 10.0f);
    generator.Invalidate();
    engine::GlyphAtlas& atlas = settings.font->Atlas(settings.fontSize);
    const int generation = atlas.Generation();
    generator.Populate(text, settings);
    // A changed generation means that quads made early in this layout may refer to an atlas that
    // has since been restarted, so they are built again.
    if (atlas.Generation() != generation) {
        generator.Populate(text, settings);  // the atlas started over mid-layout
    }
    const engine::TextRect rect = generator.RectExtents();
    const engine::Vector3 centre(rect.width * 0.5f, rect.height * 0.5f, 0.0f);
    engine::TextMesh::ApplyQuads(meshFilter->GetObject(), generator.Vertices(), -centre, scale,
                                 atlas.GetTexture(), materials);
    meshBounds = meshFilter->Mesh()->ComputeBounds();
    SetCameraBounds();
    ResetCamera();
}

// At either end of a long text its first or last line rests the padding in from the view's edge;
// while it scrolls the lines pass under the edge, cut by the panel's texture.
void Scroll::SetCameraBounds() {
    const float height = meshBounds.extents.y * 2.0f;
    const float size = eye->orthographicSize;
    // With size 5 and padding 1, text up to 8 units high fits. Text 20 high centred on 0 gets the
    // bounds 6 and -6: at 6 the view's upper edge is at 11, one padding above the text.
    if (height > (size - padding) * 2.0f) {
        const float top = meshBounds.center.y + meshBounds.extents.y;
        const float bottom = meshBounds.center.y - meshBounds.extents.y;
        // The text object's local frame and the camera's share the panel's axes.
        const float textY = meshFilter->GetTransform().LocalPosition().y;
        cameraMaxScrollY = textY + top - size + padding;
        cameraMinScrollY = textY + bottom + size - padding;
    } else {
        // Equal bounds pin the camera to the text, so ScrollY cannot move it and IsMore stays
        // false.
        cameraMaxScrollY = cameraMinScrollY = meshFilter->GetTransform().LocalPosition().y;
    }
}

void Scroll::ResetCamera() {
    engine::Vector3 p = eye->GetTransform().LocalPosition();
    p.y = cameraMaxScrollY;
    eye->GetTransform().SetLocalPosition(p);
    Render();
}

void Scroll::ScrollY(float y) {
    engine::Vector3 p = eye->GetTransform().LocalPosition();
    p.y = std::clamp(p.y + y, cameraMinScrollY, cameraMaxScrollY);
    eye->GetTransform().SetLocalPosition(p);
    Render();
}

bool Scroll::IsMore() const {
    // The tolerance keeps float rounding at the lower bound from counting as more text.
    return eye->GetTransform().LocalPosition().y > cameraMinScrollY + 0.001f;
}

float Scroll::CameraY() const {
    return eye->GetTransform().LocalPosition().y;
}

void Scroll::Render() {
    eye->Render();
    ++renders;
}
