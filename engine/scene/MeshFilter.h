#pragma once
// Holds the mesh of an object: the renderer draws it, mesh and hull colliders are built from it.
// Scene files give it a "shape" (one procedural shape) or "shapes" (several, each with an optional
// "subMesh" index, placement "position"/"rotation"/"scale"); see engine/scene/README.md.

#include <memory>

#include "engine/core/Component.h"
#include "engine/scene/MeshData.h"

namespace engine {

class ComponentRegistry;

class MeshFilter : public Component {
public:
    /// Meshes exist before colliders and renderers awake.
    int ExecutionOrder() const override { return -3000; }

    /// The mesh (never null; empty until one is set). Shared: several filters may hold one mesh.
    const std::shared_ptr<MeshData>& Mesh() const { return mesh; }
    /// Mesh for changing vertices in place; call MarkChanged() on it afterwards.
    MeshData& MutableMesh() { return *mesh; }
    void SetMesh(std::shared_ptr<MeshData> newMesh);
    void SetMesh(MeshData newMesh) { SetMesh(std::make_shared<MeshData>(std::move(newMesh))); }

    /// Registers "MeshFilter" with its "shape" and "shapes" fields.
    static void Register(ComponentRegistry& registry);

private:
    std::shared_ptr<MeshData> mesh = std::make_shared<MeshData>();
    bool shapeRead = false;
};

}  // namespace engine
