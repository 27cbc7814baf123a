/*
 * Checks that a pose maps points and directions out of its local space and back, and that Combine
 * and Relative undo each other. Each combined result is also held against TransformPoint, so the
 * matrix, the composition and the point mapping must agree on one convention.
 */
#include "engine/math/Pose.h"

#include <gtest/gtest.h>

#include "engine/math/Euler.h"
#include "engine/math/Rotation.h"

namespace {

using engine::Pose;
using engine::Vector3;

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(PoseTest, PointsAndDirectionsGoBothWays) {
    Pose pose;
    pose.position = Vector3(1, 2, 3);
    pose.rotation = engine::Euler::ToQuaternion(Vector3(0, 90, 0));
    pose.scale = Vector3(2, 2, 2);
    // Local +z, 1 unit, scaled by 2 and turned to +x.
    ExpectNear(pose.TransformPoint(Vector3(0, 0, 1)), Vector3(3, 2, 3));
    // A direction is only turned, so its length stays 1. A vector is scaled as well and gets
    // length 2, and only a point also takes the position.
    ExpectNear(pose.TransformDirection(Vector3(0, 0, 1)), Vector3(1, 0, 0));
    ExpectNear(pose.TransformVector(Vector3(0, 0, 1)), Vector3(2, 0, 0));
    const Vector3 points[] = {{0, 0, 0}, {1, -2, 5}, {-0.73f, 0.001f, 12}};
    for (const Vector3& p : points) {
        ExpectNear(pose.InverseTransformPoint(pose.TransformPoint(p)), p);
        ExpectNear(pose.InverseTransformDirection(pose.TransformDirection(p)), p);
    }
}

TEST(PoseTest, CombineAndRelativeAreInverses) {
    Pose parent;
    parent.position = Vector3(0, 1, -4);
    parent.rotation = engine::Rotation::AngleAxis(-6.5f, Vector3(1, 0, 0));
    Pose child;
    child.position = Vector3(0.5f, 0, 2);
    child.rotation = engine::Euler::ToQuaternion(Vector3(10, 20, 30));
    const Pose world = parent.Combine(child);
    ExpectNear(world.position, parent.TransformPoint(child.position));
    const Pose back = parent.Relative(world);
    ExpectNear(back.position, child.position);
    // The sign is dropped because q and -q are the same rotation.
    EXPECT_NEAR(std::abs(glm::dot(back.rotation, child.rotation)), 1.0f, 1e-6f);
    // The matrix agrees with TransformPoint.
    const engine::Vector4 m = world.ToMatrix() * engine::Vector4(1, 2, 3, 1);
    // The fourth component was 1, which is what lets the matrix add its translation.
    ExpectNear(Vector3(m), world.TransformPoint(Vector3(1, 2, 3)));
}

}  // namespace
