#pragma once
// Scene-file names of the physics components and the "physics" section:
//   RigidBody, SphereCollider, BoxCollider, CapsuleCollider, CylinderCollider, ConvexHullCollider,
//   MeshCollider; "physics": {"gravity": [x, y, z], "ignoreLayerCollisions": [[a, b], ...]}.
// Also registers MeshFilter, which the mesh and hull colliders read.

namespace engine {

class ComponentRegistry;

void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
