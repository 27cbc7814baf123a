#pragma once
// Euler angles in degrees, applied z first, then x, then y (each about the fixed parent axes), so
// rotation = Ry * Rx * Rz. Scene files, saved games and game code all speak this convention.

#include "engine/math/Types.h"

namespace engine {

class Euler {
public:
    /// Rotation of (x, y, z) degrees: z about the z axis, then x about x, then y about y.
    static Quaternion ToQuaternion(const Vector3& degrees);
    /// The inverse of ToQuaternion: each angle in [0, 360) degrees. x is taken in [-90, 90] (as
    /// [0, 90] or [270, 360)); at x = +-90 the rotation is gimbal locked and z is reported as 0.
    static Vector3 FromQuaternion(const Quaternion& rotation);
    /// An angle in degrees wrapped into [0, 360).
    static float WrapDegrees(float degrees);
};

}  // namespace engine
