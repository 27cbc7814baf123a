#pragma once
// What a component hears when one of its object's colliders starts touching another collider
// (Component::OnCollisionBegin). Delivered once per new touching pair, after the physics step.

#include "engine/math/Types.h"

namespace engine {

class Object;
class Collider;
class RigidBody;

struct Collision {
    /// The other object and its collider; otherBody is null when the other side is static.
    Object* other = nullptr;
    Collider* otherCollider = nullptr;
    RigidBody* otherBody = nullptr;
    /// This side's collider and body (body null for a static collider).
    Collider* collider = nullptr;
    RigidBody* body = nullptr;
    /// World position of the first contact point, scene units.
    Vector3 point{0.0f};
    /// Unit normal of the first contact, pointing from this object towards the other.
    Vector3 normal{0.0f};
    /// Velocity of the other body minus this one's at the contact's start, units per second.
    Vector3 relativeVelocity{0.0f};
};

}  // namespace engine
