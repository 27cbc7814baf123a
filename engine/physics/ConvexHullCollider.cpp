/*
 * Scales a list of points per axis and wraps them in a Bullet hull. The collider feeds it its own
 * points or its mesh; PhysicsWorld calls the static HullOf directly for meshes that must move.
 */
#include "engine/physics/ConvexHullCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/scene/MeshFilter.h"

namespace engine {
namespace {

// Bullet pads hulls outwards by their margin; at table scale its default (0.04) is a third of
// the ball's radius, so keep it thin.
constexpr float HULL_MARGIN = 0.002f;

}  // namespace

const std::vector<Vector3>& ConvexHullCollider::Points() const {
    if (!points.empty()) {
        return points;
    }
    // Points returns a reference, so the empty result needs storage that outlives the call.
    static const std::vector<Vector3> none;
    const MeshFilter* filter = GetObject().GetComponentOptional<MeshFilter>();
    return filter != nullptr ? filter->Mesh()->positions : none;
}

std::unique_ptr<btCollisionShape> ConvexHullCollider::CreateShape(const Vector3& scale) const {
    return HullOf(Points(), scale);
}

std::unique_ptr<btCollisionShape> ConvexHullCollider::HullOf(const std::vector<Vector3>& points,
                                                             const Vector3& scale) {
    auto hull = std::make_unique<btConvexHullShape>();
    if (points.empty()) {
        // One point keeps the hull valid when there is nothing to wrap. Passing false puts off the
        // bounds until recalcLocalAabb, once for all points.
        hull->addPoint(btVector3(0, 0, 0), false);
    }
    for (const Vector3& p : points) {
        hull->addPoint(btVector3(p.x * scale.x, p.y * scale.y, p.z * scale.z), false);
    }
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    hull->setMargin(HULL_MARGIN);
    return hull;
}

// Measured from the object's origin: a farthest point (3, 4, 0) gives 5.
float ConvexHullCollider::BoundingRadius() const {
    float radius = 0.0f;
    for (const Vector3& p : Points()) {
        radius = std::max(radius, glm::length(p));
    }
    return radius;
}

}  // namespace engine
