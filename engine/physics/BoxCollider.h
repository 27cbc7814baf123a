#pragma once
// A box collision shape (walls, targets, sensors).

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    /// Full size along the object's x, y, z, scene units (scaled by the world scale).
    Vector3 size{1.0f};

    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    float BoundingRadius() const override { return glm::length(size) * 0.5f; }
};

}  // namespace engine
