#pragma once
// A sphere collision shape (the ball, pop-bumper caps).

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    /// Radius in the object's frame, scene units (scaled by the largest world scale axis).
    float radius = 0.5f;

    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    float BoundingRadius() const override { return radius; }
};

}  // namespace engine
