#pragma once
// A camera: looks along its object's +z with +y up, perspective or orthographic, into the screen or a
// render texture. An enabled camera renders every frame (the frame runner calls RenderAll, lowest depth
// first); any camera renders at once on Render(). It draws the mesh renderers whose layer is in its mask.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/render/ClearFlags.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class Camera : public Component {
public:
    // Configuration (scene fields of the same names).
    float fieldOfView = 60;      ///< vertical field of view, degrees (perspective)
    float nearClipPlane = 0.3f;  ///< scene units
    float farClipPlane = 1000;   ///< scene units
    bool orthographic = false;   ///< parallel projection
    float orthographicSize = 5;  ///< half the view's height, scene units (orthographic)
    ClearFlags clearFlags = ClearFlags::SolidColor;
    Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    int cullingMask = -1;  ///< bit (1 << layer) set: that layer is drawn
    float depth = 0;       ///< order among cameras: lower renders first
    bool enabled = true;   ///< off: renders only on Render()
    bool bloom = false;    ///< bright pixels glow (into a render texture, where the quality level allows)

    Camera();
    ~Camera() override;

    /// The render texture it renders into; none: the screen.
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return targetTexture; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { targetTexture = std::move(texture); }
    /// Renders now; false when there is no GL context (headless).
    bool Render();

    /// Width of its target (the texture, else the screen), pixels.
    int PixelWidth() const;
    /// Height of its target, pixels.
    int PixelHeight() const;
    /// Width over height of its target.
    float Aspect() const;
    /// World to camera (GL eye space, looking down -z).
    Matrix4 ViewMatrix() const;
    /// Eye space to clip space.
    Matrix4 ProjectionMatrix() const;

    /// A point given in viewport units (x, y in 0..1 from the bottom left; z = distance along the view
    /// direction, scene units), in world coordinates.
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    /// The same with x, y in pixels from the bottom left.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    /// A world point in viewport units (z = distance in front of the camera).
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    /// The camera's world-to-viewport mapping as it stands now: projecting many points through it
    /// costs one matrix product each instead of rebuilding the matrices per point.
    struct ViewportProjection {
        Matrix4 viewProjection;
        Vector3 eye;
        Vector3 forward;
        /// The same as WorldToViewportPoint while the camera has not moved.
        Vector3 Project(const Vector3& world) const;
    };
    ViewportProjection CurrentViewportProjection() const;
    /// A world point in pixels (z = distance in front of the camera).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    /// The ray from the camera through a pixel: origin on the near plane, unit direction.
    void ScreenPointToRay(const Vector2& screen, Vector3& origin, Vector3& direction) const;

    /// Renders every enabled camera on an active object, lowest depth first (the frame runner).
    static void RenderAll();
    /// Every live camera.
    static const std::vector<Camera*>& All();

private:
    std::shared_ptr<RenderTexture> targetTexture;
};

}  // namespace engine
