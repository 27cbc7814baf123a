#pragma once
// A plain Bullet world built from a PhysicsWorld as it stands: the same shapes, poses, masses,
// surfaces, collision filters, solver settings and velocities, but no transform sync, no write-back
// and no contact or sensor scans. Benchmarks step it beside the PhysicsWorld to measure what the
// engine's bookkeeping costs on top of Bullet. The shapes stay the PhysicsWorld's: it must outlive
// this copy, and no collider may change meanwhile.

#include <memory>

#include "engine/math/Types.h"

namespace engine {

class PhysicsWorld;
class RigidBody;

class BareWorld {
public:
    explicit BareWorld(PhysicsWorld& source);
    ~BareWorld();
    BareWorld(const BareWorld&) = delete;
    BareWorld& operator=(const BareWorld&) = delete;

    /// One Bullet step of Time::FIXED_DELTA_TIME.
    void Step();
    /// The copy of body's velocity (units/s), and setting it.
    Vector3 Velocity(const RigidBody& body) const;
    void SetVelocity(const RigidBody& body, const Vector3& velocity);
    /// The copy of body's spin change (radians per second), as RigidBody::AddAngularVelocityChange.
    void AddAngularVelocityChange(const RigidBody& body, const Vector3& change);

    struct Impl;

private:
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
