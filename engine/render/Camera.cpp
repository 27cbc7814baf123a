/*
 * Turns a camera component into matrices, coordinate conversions and draw calls. Constructor and
 * destructor keep a shared list of live cameras, which RenderAll filters, sorts by depth and draws
 * through Render. Render gathers the visible renderers and active lights, hands them to the render
 * pipeline with a view built from the same matrices the conversions use, then adds bloom. Sizes
 * come from the target texture if there is one, else from the screen, so aspect and pixel
 * conversions follow the target.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.h"
#include "engine/platform/Screen.h"
#include "engine/render/Bloom.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"

namespace engine {
namespace {

// Non-owning pointers in creation order. The local static is built on first use, so a camera
// constructed during static initialisation still finds a ready list.
std::vector<Camera*>& Live() {
    static std::vector<Camera*> live;
    return live;
}

// Our cameras look along +z; GL's eye space looks along -z.
const Matrix4 FLIP_Z = glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, -1.0f));

bool InScene(const Component& component) {
    return component.IsAwake() && component.GetObject().ActiveInHierarchy();
}

}  // namespace

Camera::Camera() {
    Live().push_back(this);
}

Camera::~Camera() {
    std::erase(Live(), this);
}

const std::vector<Camera*>& Camera::All() {
    return Live();
}

int Camera::PixelWidth() const {
    return targetTexture ? targetTexture->Width() : Screen::Width();
}

int Camera::PixelHeight() const {
    return targetTexture ? targetTexture->Height() : Screen::Height();
}

// Both sides are cast before dividing, since integer division would turn 800 / 600 into 1.
float Camera::Aspect() const {
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

Matrix4 Camera::ViewMatrix() const {
    const Transform& transform = GetTransform();
    // Built from position and rotation only, so the object's scale never stretches the view.
    Matrix4 world =
        glm::translate(Matrix4(1.0f), transform.Position()) * glm::mat4_cast(transform.Rotation());
    return FLIP_Z * glm::inverse(world);
}

Matrix4 Camera::ProjectionMatrix() const {
    if (orthographic) {
        // With size 5 and a 16:9 target the view is 10 units high and about 17.8 wide.
        float halfWidth = orthographicSize * Aspect();
        return glm::ortho(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearClipPlane,
                          farClipPlane);
    }
    return glm::perspective(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    // Un-project on the near plane and on the far plane, then walk along that line to the distance.
    Matrix4 inverse = glm::inverse(ProjectionMatrix() * ViewMatrix());
    auto unproject = [&inverse, &viewport](float ndcZ) {
        Vector4 p = inverse * Vector4(viewport.x * 2 - 1, viewport.y * 2 - 1, ndcZ, 1.0f);
        // Dividing by w undoes the perspective; without it the point would not lie in world space.
        return Vector3(p) / p.w;
    };
    Vector3 nearPoint = unproject(-1), farPoint = unproject(1);
    Vector3 forward = GetTransform().Forward();
    Vector3 eye = GetTransform().Position();
    float nearDepth = glm::dot(nearPoint - eye, forward);
    float farDepth = glm::dot(farPoint - eye, forward);
    // Depth along forward grows linearly on this line, so one fraction fits any pixel. With planes
    // at 0.3 and 1000 and z = 10, t = 9.7 / 999.7, about 0.0097. A z outside the planes
    // extrapolates along the same line.
    float t = (viewport.z - nearDepth) / (farDepth - nearDepth);
    return nearPoint + (farPoint - nearPoint) * t;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(Vector3(screen.x / static_cast<float>(PixelWidth()),
                                        screen.y / static_cast<float>(PixelHeight()), screen.z));
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    return CurrentViewportProjection().Project(world);
}

Camera::ViewportProjection Camera::CurrentViewportProjection() const {
    return {ProjectionMatrix() * ViewMatrix(), GetTransform().Position(), GetTransform().Forward()};
}

Vector3 Camera::ViewportProjection::Project(const Vector3& world) const {
    Vector4 clip = viewProjection * Vector4(world, 1.0f);
    Vector3 ndc = Vector3(clip) / clip.w;
    // Measured in scene units along forward, not taken from the non-linear NDC depth, so
    // ViewportToWorldPoint can take the result back. It is negative for a point behind the camera.
    float distance = glm::dot(world - eye, forward);
    return Vector3((ndc.x + 1) * 0.5f, (ndc.y + 1) * 0.5f, distance);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 viewport = WorldToViewportPoint(world);
    return Vector3(viewport.x * static_cast<float>(PixelWidth()),
                   viewport.y * static_cast<float>(PixelHeight()), viewport.z);
}

void Camera::ScreenPointToRay(const Vector2& screen, Vector3& origin, Vector3& direction) const {
    origin = ScreenToWorldPoint(Vector3(screen, nearClipPlane));
    Vector3 farPoint = ScreenToWorldPoint(Vector3(screen, farClipPlane));
    direction = glm::normalize(farPoint - origin);
}

bool Camera::Render() {
    static std::vector<RenderPipeline::Item> items;  // reused: no allocation per frame once grown
    static std::vector<RenderPipeline::Light> lights;
    items.clear();
    lights.clear();
    for (MeshRenderer* renderer : MeshRenderer::All()) {
        // Layer 3 tests bit 8; the default mask of -1 has every bit set.
        if (renderer->enabled && InScene(*renderer) && (cullingMask & (1 << renderer->GetObject().Layer()))) {
            renderer->AppendTo(items);
        }
    }
    for (Light* light : Light::All()) {
        if (!light->enabled || !InScene(*light)) {
            continue;
        }
        RenderPipeline::Light data;
        data.directional = light->type == Light::Type::Directional;
        data.position = light->GetTransform().Position();
        data.direction = light->GetTransform().Forward();
        // Intensity is multiplied in here and alpha dropped, so the pipeline gets one ready
        // colour.
        data.color = Vector3(light->color) * light->intensity;
        data.range = light->range;
        lights.push_back(data);
    }
    RenderPipeline::View view;
    view.view = ViewMatrix();
    view.projection = ProjectionMatrix();
    view.position = GetTransform().Position();
    view.target = targetTexture.get();
    view.screenWidth = Screen::Width();
    view.screenHeight = Screen::Height();
    view.clear = clearFlags;
    view.background = backgroundColor;
    const bool drawn = RenderPipeline::Draw(view, items, lights, RenderSettings::AmbientLight());
    // Bloom works on a finished picture in a texture, so it follows a successful draw and is
    // skipped for cameras that draw to the screen.
    if (drawn && bloom && targetTexture && QualitySettings::CurrentLevel().bloom) {
        Bloom::Apply(*targetTexture);
    }
    return drawn;
}

void Camera::RenderAll() {
    // A separate list, so sorting leaves the creation order in Live() alone.
    static std::vector<Camera*> cameras;
    cameras.clear();
    for (Camera* camera : Live()) {
        if (camera->enabled && InScene(*camera)) {
            cameras.push_back(camera);
        }
    }
    // Stable, so cameras of equal depth render in creation order.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // The screen is cleared once: by the first camera that draws on it, if that one clears colour.
    auto first = std::find_if(cameras.begin(), cameras.end(), [](Camera* c) { return !c->TargetTexture(); });
    // Also clears when no camera draws on the screen, or when the first one that does keeps the
    // old colour; otherwise the previous picture would show through.
    if (first == cameras.end() || (*first)->clearFlags != ClearFlags::SolidColor) {
        RenderPipeline::ClearScreen(Screen::Width(), Screen::Height());
    }
    for (Camera* camera : cameras) {
        camera->Render();
    }
}

}  // namespace engine
