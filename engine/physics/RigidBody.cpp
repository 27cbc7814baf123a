/*
 * Keeps a component's settings and its Bullet body in step. Setters such as SetUseGravity store
 * the field and then push it through ApplySettings, which does nothing while native is null, so
 * early values wait in the fields; early velocities wait in the two pending members. Bullet places
 * a body by its centre of mass and the engine by the object's origin, so Position and SetWorldPose
 * convert between the two. Once the body exists, a change of mass, motion factors or kinematic
 * state is followed by a Reinsert into the world.
 */
#include "engine/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

RigidBody::RigidBody() = default;
RigidBody::~RigidBody() = default;

PhysicsWorld* RigidBody::World() const {
    return registered ? &PhysicsWorld::Of(GetScene()) : nullptr;
}

void RigidBody::Awake() {
    // Set before AddBody so that World() already answers during that call; while it is false,
    // ApplySettings would take the fallback gravity instead of the world's.
    registered = true;
    PhysicsWorld::Of(GetScene()).AddBody(*this);
}

void RigidBody::OnDestroy() {
    if (registered) {
        PhysicsWorld::Of(GetScene()).RemoveBody(*this);
        registered = false;
    }
}

void RigidBody::OnActiveChanged(bool) {
    if (registered) {
        PhysicsWorld::Of(GetScene()).BodyChanged(*this);
    }
}

void RigidBody::ApplyMassProperties() {
    if (native == nullptr) {
        return;
    }
    if (isKinematic) {
        native->setMassProps(0.0f, btVector3(0, 0, 0));
        // Bullet marks every zero-mass body static, and static bodies are never moved again once
        // in the world: this one is only kinematic.
        native->setCollisionFlags(native->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
    } else {
        // Bullet turns a zero inertia into a zero inverse inertia, so no torque can change the
        // spin. Leaving the vector at zero is all that zeroLocalInertia needs.
        btVector3 inertia(0, 0, 0);
        if (!zeroLocalInertia && mass > 0.0f) {
            native->getCollisionShape()->calculateLocalInertia(mass, inertia);
        }
        native->setMassProps(mass, inertia);
    }
    // setMassProps updates only the local inverse inertia; the world-space tensor used by the
    // solver has to be derived again from it and the current rotation.
    native->updateInertiaTensor();
}

void RigidBody::ApplySettings() {
    if (native == nullptr) {
        return;
    }
    int flags = native->getCollisionFlags();
    flags = isKinematic ? (flags | btCollisionObject::CF_KINEMATIC_OBJECT)
                        : (flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    native->setCollisionFlags(flags);
    // Must precede the gravity below: Bullet converts the acceleration to a force with the mass
    // the body has at that moment.
    ApplyMassProperties();
    native->setDamping(drag, angularDrag);
    native->setLinearFactor(ToBullet(linearFactor));
    native->setAngularFactor(ToBullet(angularFactor));
    // Bullet hands its world gravity to a body being added unless BT_DISABLE_WORLD_GRAVITY is set,
    // so the flag and the value change together; otherwise a later insertion would undo the
    // choice.
    if (useGravity) {
        native->setFlags(native->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        native->setGravity(ToBullet(World() != nullptr ? World()->Gravity() : Vector3(0.0f, -9.81f, 0.0f)));
    } else {
        native->setFlags(native->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        native->setGravity(btVector3(0, 0, 0));
    }
    if (continuousCollision) {
        // With shapeRadius 0.2 and both fields at 0, the sweep starts at 0.1 units of motion per
        // step and uses a sphere of radius 0.18. A threshold of 0 switches Bullet's sweep off, as
        // the other branch does.
        const float threshold = ccdMotionThreshold > 0.0f ? ccdMotionThreshold : 0.5f * shapeRadius;
        const float swept = ccdSweptSphereRadius > 0.0f ? ccdSweptSphereRadius : 0.9f * shapeRadius;
        native->setCcdMotionThreshold(threshold);
        native->setCcdSweptSphereRadius(swept);
    } else {
        native->setCcdMotionThreshold(0.0f);
        native->setCcdSweptSphereRadius(0.0f);
    }
    // Plain setActivationState cannot leave DISABLE_DEACTIVATION, hence the forced calls. The
    // second branch acts only on that state, so pushing settings does not wake a body that is
    // asleep.
    if (neverSleep || isKinematic) {
        native->forceActivationState(DISABLE_DEACTIVATION);
    } else if (native->getActivationState() == DISABLE_DEACTIVATION) {
        native->forceActivationState(ACTIVE_TAG);
    }
}

Vector3 RigidBody::Velocity() const {
    return native != nullptr ? FromBullet(native->getLinearVelocity()) : pendingVelocity;
}

void RigidBody::SetVelocity(const Vector3& velocity) {
    if (native == nullptr) {
        pendingVelocity = velocity;
        return;
    }
    native->setLinearVelocity(ToBullet(velocity));
    // A sleeping body is not integrated, so without this the new velocity would have no effect
    // until something else woke it.
    native->activate(true);
}

Vector3 RigidBody::AngularVelocity() const {
    return native != nullptr ? FromBullet(native->getAngularVelocity()) : pendingAngularVelocity;
}

void RigidBody::SetAngularVelocity(const Vector3& angularVelocity) {
    if (native == nullptr) {
        pendingAngularVelocity = angularVelocity;
        return;
    }
    native->setAngularVelocity(ToBullet(angularVelocity));
    native->activate(true);
}

// Reads and writes through the accessors, so changes made before the body exists add up in
// pendingVelocity.
void RigidBody::AddVelocityChange(const Vector3& change) {
    SetVelocity(Velocity() + change);
}

void RigidBody::AddAngularVelocityChange(const Vector3& change) {
    SetAngularVelocity(AngularVelocity() + change);
}

// Bullet sums forces until the step uses them. Unlike a velocity, a force is not held for later:
// without a native body it is dropped.
void RigidBody::AddForce(const Vector3& force) {
    if (native != nullptr) {
        native->applyCentralForce(ToBullet(force));
        native->activate(true);
    }
}

Vector3 RigidBody::Position() const {
    if (native == nullptr) {
        return GetTransform().Position();
    }
    const btTransform& pose = native->getWorldTransform();
    // Undoes the offset added in SetWorldPose. With centerOfMass (0, 1, 0) and a quarter turn
    // about z, the offset is (-1, 0, 0): an object at (5, 0, 0) has its Bullet origin at (4, 0,
    // 0), and 4 - (-1) gives 5 again.
    return FromBullet(pose.getOrigin()) - FromBullet(pose.getRotation()) * centerOfMass;
}

Quaternion RigidBody::Rotation() const {
    return native != nullptr ? glm::normalize(FromBullet(native->getWorldTransform().getRotation()))
                             : GetTransform().Rotation();
}

void RigidBody::SetPosition(const Vector3& position) {
    SetWorldPose(position, Rotation());
}

void RigidBody::SetRotation(const Quaternion& rotation) {
    SetWorldPose(Position(), rotation);
}

void RigidBody::SetWorldPose(const Vector3& position, const Quaternion& rotation) {
    // The offset r * centerOfMass keeps its length only for a unit quaternion.
    const Quaternion r = glm::normalize(rotation);
    GetTransform().SetWorldPose(position, r);
    if (native == nullptr) {
        return;
    }
    btTransform pose(ToBullet(r), ToBullet(position + r * centerOfMass));
    native->setWorldTransform(pose);
    // A teleport: no kinematic velocity is made up from the jump.
    native->setInterpolationWorldTransform(pose);
    native->activate(true);
    World()->BodyMoved(*this);
}

void RigidBody::SetKinematic(bool kinematic) {
    if (kinematic == isKinematic) {
        return;
    }
    isKinematic = kinematic;
    if (native != nullptr) {
        // Start the kinematic velocity estimate from where the body is, not from a stale pose.
        native->setInterpolationWorldTransform(native->getWorldTransform());
        // Only the switch to kinematic clears the velocities, so old motion does not linger on a
        // body now moved by code.
        if (kinematic) {
            native->setLinearVelocity(btVector3(0, 0, 0));
            native->setAngularVelocity(btVector3(0, 0, 0));
        }
        ApplySettings();
        native->activate(true);
        World()->Reinsert(*this);
    }
}

void RigidBody::SetContinuousCollision(bool enabled) {
    continuousCollision = enabled;
    ApplySettings();
}

void RigidBody::SetUseGravity(bool enabled) {
    useGravity = enabled;
    ApplySettings();
}

void RigidBody::SetMaxAngularVelocity(float radiansPerSecond) {
    maxAngularVelocity = radiansPerSecond;
}

void RigidBody::SetCenterOfMass(const Vector3& localPoint) {
    if (localPoint == centerOfMass) {
        return;
    }
    // Read the pose before the field changes, since Position() subtracts the current centerOfMass.
    // For an unrotated body at the origin, going from (0, 0, 0) to (0, 1, 0) first would make it
    // report (0, -1, 0). SetWorldPose then puts the object back where it was, with the new offset.
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    centerOfMass = localPoint;
    if (World() != nullptr) {
        World()->BodyChanged(*this);
        SetWorldPose(position, rotation);
    }
}

void RigidBody::SetLinearFactor(const Vector3& factor) {
    linearFactor = factor;
    ApplySettings();
    if (World() != nullptr) {
        World()->Reinsert(*this);
    }
}

void RigidBody::SetAngularFactor(const Vector3& factor) {
    angularFactor = factor;
    ApplySettings();
    if (World() != nullptr) {
        World()->Reinsert(*this);
    }
}

void RigidBody::SetMass(float kilograms) {
    mass = kilograms;
    ApplyMassProperties();
    if (World() != nullptr) {
        World()->Reinsert(*this);
    }
}

void RigidBody::SetSleepThreshold(float threshold) {
    // Zero or less means never sleep; a positive value becomes both the linear and the angular
    // speed limit.
    neverSleep = threshold <= 0.0f;
    if (native != nullptr && !neverSleep) {
        native->setSleepingThresholds(threshold, threshold);
    }
    ApplySettings();
}

void RigidBody::SetFriction(float friction) {
    if (native != nullptr) {
        native->setFriction(friction);
    }
}

void RigidBody::SetRestitution(float restitution) {
    if (native != nullptr) {
        native->setRestitution(restitution);
    }
}

void RigidBody::WakeUp() {
    if (native != nullptr) {
        native->activate(true);
    }
}

bool RigidBody::IsSleeping() const {
    // A body that merely wants to deactivate still counts as awake.
    return native != nullptr && native->getActivationState() == ISLAND_SLEEPING;
}

bool RigidBody::IsSimulated() const {
    return native != nullptr && native->isInWorld();
}

}  // namespace engine
