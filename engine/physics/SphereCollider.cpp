/*
 * Builds a Bullet sphere from the largest absolute scale axis: radius 0.5 at scale (1, -3, 2)
 * gives 1.5.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vector3& scale) const {
    const float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    return std::make_unique<btSphereShape>(radius * s);
}

}  // namespace engine
