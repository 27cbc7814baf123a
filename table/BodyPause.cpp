/*
 * Turns a moving body kinematic for a pause and dynamic again afterwards, carrying its velocities
 * across in storage the caller owns. A null pointer in the motion skips that velocity, and both
 * calls need the same continuousCollision value for the detection mode to return.
 */
#include "table/BodyPause.h"

#include "engine/physics/RigidBody.h"

void FreezeBody(engine::RigidBody& body, const PausedMotion& motion, bool continuousCollision) {
    // Read before the switch to kinematic, while the body still has its own motion.
    if (motion.velocity != nullptr) {
        *motion.velocity = body.Velocity();
    }
    if (motion.angularVelocity != nullptr) {
        *motion.angularVelocity = body.AngularVelocity();
    }
    if (continuousCollision) {
        body.SetContinuousCollision(false);
    }
    body.SetKinematic(true);
}

void ReleaseBody(engine::RigidBody& body, const PausedMotion& motion, bool continuousCollision) {
    // Dynamic first, so that the velocities set below act on a body that physics moves.
    body.SetKinematic(false);
    if (continuousCollision) {
        body.SetContinuousCollision(true);
    }
    if (motion.velocity != nullptr) {
        body.SetVelocity(*motion.velocity);
    }
    if (motion.angularVelocity != nullptr) {
        body.SetAngularVelocity(*motion.angularVelocity);
    }
    body.WakeUp();
}
