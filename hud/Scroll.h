#pragma once
// The companion of a text box: lays the box's string out with the engine's text layout generator
// into the mesh of its child "text" and renders that mesh, only when the text changes or the view
// moves, with its private orthographic camera (child "camera") into the box's texture. The view is
// maxWidth wide; a text taller than the view scrolls between the camera bounds.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/MeshData.h"
#include "engine/text/TextGenerator.h"

namespace engine {
class Camera;
class Material;
class MeshFilter;
class RenderTexture;
}  // namespace engine

class Scroll : public engine::Component {
public:
    std::string font = "body";  ///< scene-set: role in assets/fonts/fonts.json
    float maxWidth = 20;        ///< width of the visible text area, scene units
    float characterSize = 1;    ///< height of a capital letter, scene units
    float padding = 0;          ///< clear margin between the text and each edge of the view, scene units

    engine::Camera* eye = nullptr;  ///< child "camera"
    engine::MeshFilter* meshFilter = nullptr;
    engine::TextGenerationSettings settings;
    engine::TextGenerator generator;
    float unscaledCharacterSize = 0;  ///< height of the glyph quad of "A" at font size 64
    float cameraMaxScrollY = 0, cameraMinScrollY = 0;

    /// Before the text box starts, so the box finds it ready.
    int ExecutionOrder() const override { return -10; }
    void Start() override;

    /// Lays text out at characterScale x characterSize, resets the view to the top and renders once.
    void SetText(const std::shared_ptr<engine::RenderTexture>& texture, const std::string& text,
                 float characterScale);
    /// The view at the top of the text, rendered once.
    void ResetCamera();
    /// Moves the view by y (clamped to the bounds) and renders once.
    void ScrollY(float y);
    /// True while more text lies below the view.
    bool IsMore() const;
    /// The camera's local y.
    float CameraY() const;
    /// The width the camera films: maxWidth and the padding on both sides, scene units.
    float ViewWidth() const { return maxWidth + 2.0f * padding; }
    /// Renders done (tests).
    int Renders() const { return renders; }

private:
    void SetCameraBounds();
    void Render();

    std::vector<std::shared_ptr<engine::Material>> materials;
    engine::Bounds meshBounds;
    int renders = 0;
};
