#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace engine {

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vector3& scale) const {
    const Vector3 half = glm::abs(size * scale) * 0.5f;
    auto shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // Keep the margin inside thin boxes (sensors can be 0.02 thick).
    const float smallest = std::min({half.x, half.y, half.z});
    if (smallest < shape->getMargin()) {
        shape->setMargin(std::max(smallest * 0.5f, 1e-4f));
    }
    return shape;
}

}  // namespace engine
