#pragma once
// A simulated body: the ball, flippers, plunger, kickers. Its shape is the colliders on its object
// (and on children without a body of their own). Game code drives it with velocities and
// instantaneous velocity changes; the PhysicsWorld steps it and writes its pose back to the object.
// Fields are scene-set configuration read at Awake; use the setters to change them later.

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

class btRigidBody;

namespace engine {

class PhysicsWorld;

class RigidBody : public Component {
public:
    RigidBody();
    ~RigidBody() override;

    /// Bodies are made after their colliders and before game components awake.
    int ExecutionOrder() const override { return -1000; }

    /// Mass in kg (> 0); heavy plungers use ~1000.
    float mass = 1.0f;
    /// Moved by code only; pushes dynamic bodies but is not pushed.
    bool isKinematic = false;
    /// Falls with the world's gravity.
    bool useGravity = true;
    /// Linear damping, fraction of velocity lost per second (0..1).
    float drag = 0.0f;
    /// Angular damping, fraction of spin lost per second (0..1).
    float angularDrag = 0.0f;
    /// Continuous collision detection (sweeps the body between steps; translation only).
    bool continuousCollision = false;
    /// Motion per step above which the sweep runs, scene units; 0 = half the shape's radius.
    float ccdMotionThreshold = 0.0f;
    /// Radius of the swept sphere, scene units; 0 = 0.9 of the shape's radius.
    float ccdSweptSphereRadius = 0.0f;
    /// Spin limit in radians per second; 0 = none (flippers use 8 pi).
    float maxAngularVelocity = 0.0f;
    /// Centre of mass in the object's frame, scene units.
    Vector3 centerOfMass{0.0f};
    /// Per-axis multipliers of linear motion in world axes (0 locks an axis).
    Vector3 linearFactor{1.0f};
    /// Per-axis multipliers of rotation in world axes.
    Vector3 angularFactor{1.0f};
    /// Infinite rotational inertia: contacts cannot change the spin (flippers).
    bool zeroLocalInertia = false;
    /// Never deactivated (ball, flippers).
    bool neverSleep = false;
    /// Tested against sensor volumes every step (the ball).
    bool detectsSensors = false;

    /// Velocity of the centre of mass, units per second (world).
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    /// Angular velocity, radians per second (world axes).
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& angularVelocity);
    /// Adds to the velocity at once, whatever the mass (units per second).
    void AddVelocityChange(const Vector3& change);
    /// Adds to the angular velocity at once (radians per second), whatever the inertia.
    void AddAngularVelocityChange(const Vector3& change);
    /// A force in newtons applied over the next step.
    void AddForce(const Vector3& force);

    /// Position and rotation of the object origin as the simulation sees it (world).
    Vector3 Position() const;
    Quaternion Rotation() const;
    /// Teleports the body (and its object); velocities are kept, a kinematic body gains none.
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    void SetWorldPose(const Vector3& position, const Quaternion& rotation);

    bool IsKinematic() const { return isKinematic; }
    /// Switches between moved-by-code and simulated; velocities are kept for the dynamic side.
    void SetKinematic(bool kinematic);
    void SetContinuousCollision(bool enabled);
    void SetUseGravity(bool enabled);
    void SetMaxAngularVelocity(float radiansPerSecond);
    void SetCenterOfMass(const Vector3& localPoint);
    void SetLinearFactor(const Vector3& factor);
    void SetAngularFactor(const Vector3& factor);
    void SetMass(float kilograms);
    /// A sleep threshold of 0 keeps the body awake for ever; otherwise Bullet's defaults apply.
    void SetSleepThreshold(float threshold);
    /// Surface of the whole body: friction and bounciness (overrides the colliders' values).
    void SetFriction(float friction);
    void SetRestitution(float restitution);
    /// Wakes a sleeping body.
    void WakeUp();
    bool IsSleeping() const;
    /// In the simulation: awake component, active object, at least one enabled collider.
    bool IsSimulated() const;

    void Awake() override;
    void OnDestroy() override;
    void OnActiveChanged(bool activeInHierarchy) override;

    /// The Bullet body (engine internal; null before Awake).
    btRigidBody* Native() const { return native; }

private:
    friend class PhysicsWorld;

    // Pushes the fields to the Bullet body (after creation and after a shape rebuild).
    void ApplySettings();
    void ApplyMassProperties();
    PhysicsWorld* World() const;

    btRigidBody* native = nullptr;  // owned by the PhysicsWorld
    float shapeRadius = 0.0f;       // bounding radius of the current shape, scene units
    bool registered = false;
    Vector3 pendingVelocity{0.0f};
    Vector3 pendingAngularVelocity{0.0f};
};

}  // namespace engine
