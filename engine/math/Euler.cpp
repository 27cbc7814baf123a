#include "engine/math/Euler.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr double DEGREES_TO_RADIANS = 3.14159265358979323846 / 180.0;
constexpr double RADIANS_TO_DEGREES = 180.0 / 3.14159265358979323846;
// Past this |sin(x)| the z and y axes coincide in float precision; split the angle onto y alone.
constexpr double GIMBAL_LIMIT = 0.9999995;

}  // namespace

Quaternion Euler::ToQuaternion(const Vector3& degrees) {
    // Half angles, computed in double so that ToQuaternion followed by FromQuaternion returns the
    // float angles it was given.
    const double hx = degrees.x * DEGREES_TO_RADIANS * 0.5;
    const double hy = degrees.y * DEGREES_TO_RADIANS * 0.5;
    const double hz = degrees.z * DEGREES_TO_RADIANS * 0.5;
    const double cx = std::cos(hx), sx = std::sin(hx);
    const double cy = std::cos(hy), sy = std::sin(hy);
    const double cz = std::cos(hz), sz = std::sin(hz);
    // qy * qx * qz, expanded.
    const double w = cy * cx * cz + sy * sx * sz;
    const double x = cy * sx * cz + sy * cx * sz;
    const double y = sy * cx * cz - cy * sx * sz;
    const double z = cy * cx * sz - sy * sx * cz;
    return QuaternionXYZW(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
                          static_cast<float>(w));
}

Vector3 Euler::FromQuaternion(const Quaternion& rotation) {
    double x = rotation.x, y = rotation.y, z = rotation.z, w = rotation.w;
    const double length = std::sqrt(x * x + y * y + z * z + w * w);
    if (length <= 0.0) {
        return Vector3(0.0f);
    }
    x /= length;
    y /= length;
    z /= length;
    w /= length;
    // The rotation matrix entries we need (row, column) of Ry * Rx * Rz.
    const double m02 = 2.0 * (x * z + w * y);
    const double m22 = 1.0 - 2.0 * (x * x + y * y);
    const double m10 = 2.0 * (x * y + w * z);
    const double m11 = 1.0 - 2.0 * (x * x + z * z);
    const double m12 = 2.0 * (y * z - w * x);
    const double m00 = 1.0 - 2.0 * (y * y + z * z);
    const double m20 = 2.0 * (x * z - w * y);

    const double sinX = std::clamp(-m12, -1.0, 1.0);
    double ax, ay, az;
    if (std::abs(sinX) < GIMBAL_LIMIT) {
        ax = std::asin(sinX);
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {
        ax = sinX > 0.0 ? 3.14159265358979323846 * 0.5 : -3.14159265358979323846 * 0.5;
        ay = std::atan2(-m20, m00);
        az = 0.0;
    }
    return Vector3(WrapDegrees(static_cast<float>(ax * RADIANS_TO_DEGREES)),
                   WrapDegrees(static_cast<float>(ay * RADIANS_TO_DEGREES)),
                   WrapDegrees(static_cast<float>(az * RADIANS_TO_DEGREES)));
}

float Euler::WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    // -1e-6 + 360 rounds to 360 in float.
    if (wrapped >= 360.0f) {
        wrapped = 0.0f;
    }
    return wrapped;
}

}  // namespace engine
