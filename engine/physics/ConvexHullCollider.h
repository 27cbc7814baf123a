#pragma once
// A convex hull collision shape around points, or around the object's MeshFilter mesh when no points
// are given (flippers, kickers, plunger).

#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class ConvexHullCollider : public Collider {
public:
    /// Hull points in the object's frame, scene units; empty = the MeshFilter's vertices.
    std::vector<Vector3> points;

    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    float BoundingRadius() const override;
    /// A thin-margin hull around points scaled per axis.
    static std::unique_ptr<btCollisionShape> HullOf(const std::vector<Vector3>& points, const Vector3& scale);

private:
    const std::vector<Vector3>& Points() const;
};

}  // namespace engine
