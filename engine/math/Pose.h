#pragma once
// A position, rotation and scale: the placement of one frame inside another. Used by Transform for
// local<->world conversions and by physics to hand poses to and from the simulation.

#include "engine/math/Types.h"

namespace engine {

struct Pose {
    /// Origin of the frame in the outer frame, scene units.
    Vector3 position{0.0f};
    /// Orientation of the frame in the outer frame.
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// Scale along the frame's own axes (1 = unscaled).
    Vector3 scale{1.0f};

    /// A point given in this frame, expressed in the outer frame.
    Vector3 TransformPoint(const Vector3& point) const;
    /// A point given in the outer frame, expressed in this frame.
    Vector3 InverseTransformPoint(const Vector3& point) const;
    /// A direction rotated from this frame into the outer one (scale ignored, length kept).
    Vector3 TransformDirection(const Vector3& direction) const;
    /// A direction rotated from the outer frame into this one.
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    /// A vector (offset) from this frame into the outer one, scaled and rotated.
    Vector3 TransformVector(const Vector3& vector) const;
    /// The pose of a child frame given in this frame, expressed in the outer frame.
    Pose Combine(const Pose& child) const;
    /// The pose, given in the outer frame, expressed relative to this frame.
    Pose Relative(const Pose& outer) const;
    /// Column-major 4x4 matrix of translation * rotation * scale.
    Matrix4 ToMatrix() const;
};

}  // namespace engine
