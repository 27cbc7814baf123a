/*
 * Finds the camera and its quad, gives the quad a mesh that can be edited, and moves that mesh's
 * corners to the edges of the view. Awake has to run before everything else here, because the
 * layout and the texture change use the pointers it stores.
 */
#include "camera/ScreenCamera.h"

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/MeshFilter.h"

void ScreenCamera::Awake() {
    cam = &GetObject().RequireComponent<engine::Camera>();
    quad = &GetObject().FindRequired("screen");
    mesh = &quad->RequireComponent<engine::MeshFilter>();
    mesh->SetMesh(engine::MeshData(*mesh->Mesh()));  // vertices change per screen: not shared
    meshRenderer = &quad->RequireComponent<engine::MeshRenderer>();
}

void ScreenCamera::Start() {
    DoLayout();
}

void ScreenCamera::DoLayout() {
    const engine::Transform& quadTransform = quad->GetTransform();
    const float depth = quadTransform.LocalPosition().z;
    const engine::Vector3 lo =
        quadTransform.InverseTransformPoint(cam->ViewportToWorldPoint(engine::Vector3(0.0f, 0.0f, depth)));
    const engine::Vector3 hi =
        quadTransform.InverseTransformPoint(cam->ViewportToWorldPoint(engine::Vector3(1.0f, 1.0f, depth)));
    engine::MeshData& data = mesh->MutableMesh();
    for (std::size_t i = 0; i < 4 && i < data.positions.size(); ++i) {
        engine::Vector3& vertex = data.positions[i];
        // The sign of the old coordinate tells which side a vertex belongs to: -0.5 takes the low
        // edge, 0.5 the high one. This can be repeated as long as the view's edges stay on either
        // side of the quad's origin.
        vertex.x = vertex.x < 0.0f ? lo.x : hi.x;
        vertex.y = vertex.y < 0.0f ? lo.y : hi.y;
    }
    data.MarkChanged();
}

void ScreenCamera::SetQuadTexture(const std::shared_ptr<engine::RenderTexture>& texture) {
    meshRenderer->SharedMaterial()->SetMainTexture(texture ? texture->ColorTexture() : nullptr);
}
