#pragma once
// A capsule collision shape: a cylinder with half-sphere ends (posts, rounded rails).

#include <algorithm>

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    /// Radius, scene units.
    float radius = 0.5f;
    /// Full length including both ends, scene units.
    float height = 2.0f;
    /// Axis of the capsule in the object's frame: 0 = x, 1 = y, 2 = z.
    int direction = 1;

    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    float BoundingRadius() const override { return std::max(radius, height * 0.5f); }
};

}  // namespace engine
