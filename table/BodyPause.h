#pragma once
// Holding a table element's body still while the game is paused, and letting it go again with the
// motion it had. Ball, Hand, Pusher and Bumper keep the velocities in their own fields, because the
// saved game stores them.

#include "engine/math/Types.h"

namespace engine {
class RigidBody;
}

/// What a pause keeps of a body's motion; a null field is not kept (a flipper only spins, a kicker only
/// slides).
struct PausedMotion {
    engine::Vector3* velocity = nullptr;         ///< units/s
    engine::Vector3* angularVelocity = nullptr;  ///< rad/s
};

/// Captures the motion into the fields and makes the body kinematic. Continuous collision is switched
/// off first when the element uses it: Bullet must not sweep a body that code holds.
void FreezeBody(engine::RigidBody& body, const PausedMotion& motion, bool continuousCollision);
/// Makes the body dynamic again, restores the captured motion and wakes it.
void ReleaseBody(engine::RigidBody& body, const PausedMotion& motion, bool continuousCollision);
