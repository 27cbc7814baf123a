#pragma once
// The value types every part of the game uses: vectors, rotations, colours and matrices, all on GLM so
// the renderer takes them as they are. Distances are in scene units, angles in degrees unless a name
// says radians, colours are RGBA in 0..1.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

/// Two floats (x, y): screen points in pixels, texture coordinates.
using Vector2 = glm::vec2;
/// Three floats (x, y, z): positions in scene units, directions, velocities in units per second.
using Vector3 = glm::vec3;
/// Four floats (x, y, z, w).
using Vector4 = glm::vec4;
/// Unit rotation quaternion. Beware GLM's constructor order: Quaternion(w, x, y, z).
using Quaternion = glm::quat;
/// 4x4 column-major matrix (local-to-world transforms).
using Matrix4 = glm::mat4;

/// RGBA colour, four floats in 0..1 (fields r, g, b, a).
using Color = glm::vec4;

/// The identity rotation.
inline Quaternion IdentityRotation() {
    return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
}

/// Builds a rotation from its components in the stored order (x, y, z, w).
inline Quaternion QuaternionXYZW(float x, float y, float z, float w) {
    return Quaternion(w, x, y, z);
}

}  // namespace engine
