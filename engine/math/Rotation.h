#pragma once
// Small rotation helpers in degrees on top of GLM's quaternions: axis-angle, look-at, angle between.

#include "engine/math/Types.h"

namespace engine {

class Rotation {
public:
    /// Rotation of angleDegrees about axis (any length > 0).
    static Quaternion AngleAxis(float angleDegrees, const Vector3& axis);
    /// Rotation whose local +z looks along forward with local +y as close to up as possible.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0.0f, 1.0f, 0.0f));
    /// Angle in degrees (0..180) between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);
    /// Spherical interpolation, t in 0..1, along the shorter arc.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
};

}  // namespace engine
