#pragma once
// The nearest collider a ray hit (PhysicsWorld::RayCast).

#include "engine/math/Types.h"

namespace engine {

class Object;
class Collider;
class RigidBody;

struct RaycastHit {
    Object* object = nullptr;
    Collider* collider = nullptr;
    /// Null when the hit collider is static.
    RigidBody* body = nullptr;
    /// Hit point in world space, scene units.
    Vector3 point{0.0f};
    /// Surface normal at the hit, unit length.
    Vector3 normal{0.0f};
    /// Distance from the ray's origin, scene units.
    float distance = 0.0f;
};

}  // namespace engine
