#pragma once
// Puts the main camera's off-screen picture on the screen: a camera that sees one quad (the child
// "screen") stretched over its whole view. Laid out again by the controller whenever the screen size
// changes; given a new picture whenever the main camera makes a new off-screen texture.

#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Camera;
class MeshFilter;
class MeshRenderer;
class Object;
class RenderTexture;
}  // namespace engine

class ScreenCamera : public engine::Component {
public:
    engine::Camera* cam = nullptr;
    engine::MeshFilter* mesh = nullptr;  ///< the quad's own mesh
    engine::MeshRenderer* meshRenderer = nullptr;
    engine::Object* quad = nullptr;

    /// Takes the camera and the quad; the quad gets a mesh of its own.
    void Awake() override;
    /// Lays the quad out for the screen the scene starts on.
    void Start() override;
    /// Fits the quad's four corners to the view's corners.
    void DoLayout();
    /// Shows texture on the quad.
    void SetQuadTexture(const std::shared_ptr<engine::RenderTexture>& texture);
};
