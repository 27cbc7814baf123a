/*
 * Turns the radius, height and axis into the matching Bullet cylinder, which takes half extents.
 */
#include "engine/physics/CylinderCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

std::unique_ptr<btCollisionShape> CylinderCollider::CreateShape(const Vector3& scale) const {
    const int axis = std::clamp(direction, 0, 2);
    const Vector3 s = glm::abs(scale);
    // The section stays round, so the larger of the two cross scales sets its radius.
    const float r = radius * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    // Height 1 at scale 2 gives a half extent of 1.
    const float half = height * 0.5f * s[axis];
    switch (axis) {
        case 0:
            return std::make_unique<btCylinderShapeX>(btVector3(half, r, r));
        case 2:
            return std::make_unique<btCylinderShapeZ>(btVector3(r, r, half));
        default:
            return std::make_unique<btCylinderShape>(btVector3(r, half, r));
    }
}

}  // namespace engine
