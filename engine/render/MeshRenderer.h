#pragma once
// Draws its object's MeshFilter mesh with one material per sub-mesh (the last one repeats). Materials
// are shared (changing one changes every renderer that uses it) unless the renderer takes its own copy
// with OwnMaterial(); a property block overrides colours or the main texture for this renderer only.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/RenderPipeline.h"

namespace engine {

class MeshRenderer : public Component {
public:
    /// Materials by sub-mesh (scene field "materials": library names or inline materials).
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    /// Off: not drawn.
    bool enabled = true;

    MeshRenderer();
    ~MeshRenderer() override;

    /// The first shared material (none when there is none).
    std::shared_ptr<Material> SharedMaterial() const;
    /// This renderer's own copy of material i, made from the shared one on first call.
    Material& OwnMaterial(int i = 0);
    /// Replaces the per-renderer overrides (a copy is kept).
    void SetPropertyBlock(const MaterialPropertyBlock& block) { overrides = block; }
    /// The per-renderer overrides.
    const MaterialPropertyBlock& GetPropertyBlock() const { return overrides; }
    /// The mesh drawn: its object's MeshFilter mesh (none without a filter).
    const MeshData* Mesh() const;

    /// Axis-aligned box around the mesh in world space (zero box at the object without a mesh).
    Bounds WorldBounds() const;

    /// Adds its draw to a camera's list (cameras call it).
    void AppendTo(std::vector<RenderPipeline::Item>& items);
    /// Every live renderer.
    static const std::vector<MeshRenderer*>& All();

private:
    MaterialPropertyBlock overrides;
    GpuMesh gpu;
    std::vector<bool> owned;
    // Local bounds of the mesh last drawn (recomputed when the mesh or its version changes).
    const MeshData* boundsMesh = nullptr;
    std::uint64_t boundsVersion = 0;
    Bounds localBounds;
};

}  // namespace engine
