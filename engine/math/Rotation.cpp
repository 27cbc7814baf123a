/*
 * Builds and compares rotations through GLM, converting degrees to radians and normalizing inputs
 * and results.
 */
#include "engine/math/Rotation.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quaternion Rotation::AngleAxis(float angleDegrees, const Vector3& axis) {
    return glm::angleAxis(glm::radians(angleDegrees), glm::normalize(axis));
}

Quaternion Rotation::LookRotation(const Vector3& forward, const Vector3& up) {
    const float length = glm::length(forward);
    // A forward this short has no usable direction; dividing by its length would give NaN or
    // noise.
    if (length < 1e-6f) {
        return IdentityRotation();
    }
    const Vector3 z = forward / length;
    Vector3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f) {
        // Looking straight along up: any perpendicular will do, pick a stable one.
        x = glm::cross(std::abs(z.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0), z);
    }
    x = glm::normalize(x);
    const Vector3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

float Rotation::Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, hence abs; min stops rounding above 1 from making acos NaN.
    // A dot of 0.7071 gives 2 * 45 = 90 degrees.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

Quaternion Rotation::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion target = b;
    if (glm::dot(a, b) < 0.0f) {
        target = -b;
    }
    return glm::normalize(glm::slerp(a, target, std::clamp(t, 0.0f, 1.0f)));
}

}  // namespace engine
