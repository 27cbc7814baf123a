/*
 * Connects a scene object's mesh and materials to the render pipeline. Each renderer enters itself
 * in a global list while it lives, which All exposes for walking over the renderers. AppendTo then
 * describes one draw as an Item that points into the renderer's own members, so the renderer, its
 * material list and its mesh must stay unchanged until the pipeline has drawn the items.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/scene/MeshFilter.h"

namespace engine {
namespace {

std::vector<MeshRenderer*>& Live() {
    // Being local to the function, the list is built on first use, even if a renderer is
    // constructed during static initialisation. It holds plain pointers, so do not create or
    // destroy renderers while looping over All().
    static std::vector<MeshRenderer*> live;
    return live;
}

}  // namespace

MeshRenderer::MeshRenderer() {
    Live().push_back(this);
}

MeshRenderer::~MeshRenderer() {
    std::erase(Live(), this);
}

const std::vector<MeshRenderer*>& MeshRenderer::All() {
    return Live();
}

std::shared_ptr<Material> MeshRenderer::SharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

Material& MeshRenderer::OwnMaterial(int i) {
    std::size_t index = static_cast<std::size_t>(std::max(i, 0));
    if (sharedMaterials.size() <= index) {
        sharedMaterials.resize(index + 1);
    }
    // sharedMaterials is public and can change length without owned following, so the flags are
    // brought to the same length before they are read.
    owned.resize(sharedMaterials.size(), false);
    if (!owned[index]) {
        const auto& shared = sharedMaterials[index];
        // Only this slot is pointed at the copy; other renderers keep the shared material. An
        // empty slot gets a default material.
        sharedMaterials[index] = shared ? shared->Clone() : std::make_shared<Material>();
        owned[index] = true;
    }
    return *sharedMaterials[index];
}

const MeshData* MeshRenderer::Mesh() const {
    const MeshFilter* filter = GetObject().GetComponentOptional<MeshFilter>();
    return filter ? filter->Mesh().get() : nullptr;
}

Bounds MeshRenderer::WorldBounds() const {
    const MeshData* mesh = Mesh();
    Bounds local = mesh ? mesh->ComputeBounds() : Bounds{};
    Matrix4 world = GetTransform().LocalToWorldMatrix();
    Vector3 low(0.0f), high(0.0f);
    // The three bits of corner pick the sign per axis: corner 5 (binary 101) is +x, -y, +z. All
    // eight corners are transformed because after a rotation any of them can be the outermost.
    for (int corner = 0; corner < 8; ++corner) {
        Vector3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
        Vector3 point = Vector3(world * Vector4(local.center + sign * local.extents, 1.0f));
        low = corner == 0 ? point : glm::min(low, point);
        high = corner == 0 ? point : glm::max(high, point);
    }
    return Bounds{(low + high) * 0.5f, (high - low) * 0.5f};
}

void MeshRenderer::AppendTo(std::vector<RenderPipeline::Item>& items) {
    const MeshData* mesh = Mesh();
    if (!mesh || sharedMaterials.empty()) {
        return;
    }
    RenderPipeline::Item item;
    item.mesh = mesh;
    // The item borrows these addresses and owns nothing. The enabled flag is not looked at here,
    // so that test is the caller's.
    item.gpu = &gpu;
    item.model = GetTransform().LocalToWorldMatrix();
    item.materials = &sharedMaterials;
    item.overrides = overrides.IsEmpty() ? nullptr : &overrides;
    if (boundsMesh != mesh || boundsVersion != mesh->Version()) {
        localBounds = mesh->ComputeBounds();
        boundsMesh = mesh;
        boundsVersion = mesh->Version();
    }
    const glm::mat3 axes(item.model);
    // The longest axis column is the largest scale, so the sphere still encloses an unevenly
    // scaled mesh: extents (3, 4, 0) with scale (1, 2, 1) give radius 5 * 2 = 10.
    const float scale = std::max({glm::length(axes[0]), glm::length(axes[1]), glm::length(axes[2])});
    item.center = Vector3(item.model * Vector4(localBounds.center, 1.0f));
    item.radius = glm::length(localBounds.extents) * scale;
    const Material* first = sharedMaterials.front().get();
    if (first && first->GetFloat("_CastShadow") > 0.0f) {
        const Vector3& e = localBounds.extents;
        // Takes the largest half side, not the half diagonal used for radius: for a ball of radius
        // 1 that is 1 instead of about 1.73, so the shadow fits the ball. Only the first material
        // decides whether the object casts.
        item.casterRadius = std::max({e.x, e.y, e.z}) * scale;
    }
    items.push_back(item);
}

}  // namespace engine
