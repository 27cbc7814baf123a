#pragma once
// A cylinder collision shape (pop-bumper bodies, posts).

#include "engine/physics/Collider.h"

namespace engine {

class CylinderCollider : public Collider {
public:
    /// Radius, scene units.
    float radius = 0.5f;
    /// Full height along the axis, scene units.
    float height = 1.0f;
    /// Axis in the object's frame: 0 = x, 1 = y, 2 = z.
    int direction = 1;

    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    float BoundingRadius() const override { return std::sqrt(radius * radius + height * height * 0.25f); }
};

}  // namespace engine
