/*
 * Turns the radius, full height and axis into the matching Bullet capsule.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vector3& scale) const {
    const int axis = std::clamp(direction, 0, 2);
    const Vector3 s = glm::abs(scale);
    // The ends must stay round, so the larger of the two cross scales counts.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float r = radius * across;
    // Bullet wants the length between the cap centres: height 2, radius 0.5 gives 1.
    const float middle = std::max(height * s[axis] - 2.0f * r, 0.0f);
    switch (axis) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, middle);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, middle);
        default:
            return std::make_unique<btCapsuleShape>(r, middle);
    }
}

}  // namespace engine
