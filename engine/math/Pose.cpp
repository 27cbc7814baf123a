/*
 * Converts points, directions and vectors between a frame and its outer frame by scaling first,
 * then rotating, then moving; the inverse methods undo these steps in reverse order. Combine and
 * Relative build on the point conversions to nest poses and to undo the nesting, and ToMatrix
 * gives the same mapping as one matrix.
 */
#include "engine/math/Pose.h"

namespace engine {
namespace {

// Gives 0 on an axis whose scale is 0, so a flattened frame does not lead to a division by zero.
Vector3 SafeDivide(const Vector3& v, const Vector3& s) {
    return Vector3(s.x != 0.0f ? v.x / s.x : 0.0f, s.y != 0.0f ? v.y / s.y : 0.0f,
                   s.z != 0.0f ? v.z / s.z : 0.0f);
}

}  // namespace

Vector3 Pose::TransformPoint(const Vector3& point) const {
    return position + rotation * (scale * point);
}

Vector3 Pose::InverseTransformPoint(const Vector3& point) const {
    return SafeDivide(glm::inverse(rotation) * (point - position), scale);
}

Vector3 Pose::TransformDirection(const Vector3& direction) const {
    return rotation * direction;
}

Vector3 Pose::InverseTransformDirection(const Vector3& direction) const {
    return glm::inverse(rotation) * direction;
}

Vector3 Pose::TransformVector(const Vector3& vector) const {
    return rotation * (scale * vector);
}

Pose Pose::Combine(const Pose& child) const {
    // Scale is kept per axis; with non-uniform scale and rotated children this is the usual
    // approximation (no shear), which is all a pinball table needs.
    Pose result;
    result.position = TransformPoint(child.position);
    // Normalised again so that rounding errors do not build up through a long chain of parents.
    result.rotation = glm::normalize(rotation * child.rotation);
    result.scale = scale * child.scale;
    return result;
}

Pose Pose::Relative(const Pose& outer) const {
    Pose result;
    result.position = InverseTransformPoint(outer.position);
    result.rotation = glm::normalize(glm::inverse(rotation) * outer.rotation);
    result.scale = SafeDivide(outer.scale, scale);
    return result;
}

Matrix4 Pose::ToMatrix() const {
    Matrix4 m = glm::mat4_cast(rotation);
    // The matrix columns are the frame's rotated axes, so scaling column 0 by scale.x applies the
    // scale before the rotation.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vector4(position, 1.0f);
    return m;
}

}  // namespace engine
