#pragma once
// A triangle-mesh collision shape from the object's MeshFilter, for static or kinematic geometry
// (playfield, ramps, wire guides). On a dynamic body Bullet cannot use it; use a hull there.

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    float BoundingRadius() const override;
};

}  // namespace engine
