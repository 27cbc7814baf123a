#pragma once
// The rigid-body simulation of one scene, on Bullet, in the table's own frame (gravity given by the
// scene, tilted with the table). One Step() is one fixed step of 1/480 s; the app's frame runner
// calls the game's physics hook and then Step() as many times as the FrameClock says. After each
// step the world writes simulated poses back to the objects and delivers collision-begin and
// sensor enter/leave events to the components of the objects involved. Everything runs in the
// order of stable ids (creation order), so equal inputs give bit-identical runs.

#include <cstdint>
#include <memory>

#include "engine/core/SceneSystem.h"
#include "engine/math/Types.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Scene;
class Collider;
class RigidBody;

class PhysicsWorld : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    /// The world of a scene, created on first use.
    static PhysicsWorld& Of(Scene& scene);

    /// Gravity in the table frame, units per second squared (default (0, -9.81, 0)).
    void SetGravity(const Vector3& gravity);
    Vector3 Gravity() const;

    /// Whether objects on layers a and b (0-31) collide, sense and block each other (default yes).
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;

    /// Advances the simulation by one fixed step (Time::FIXED_DELTA_TIME), then delivers events.
    void Step();
    /// Steps done so far.
    std::uint64_t StepCount() const;
    /// Pushes object transforms that code changed to the simulation (Step and RayCast do it).
    void SyncTransforms();

    /// Nearest collider (sensors excluded) hit by a ray from origin along direction within
    /// maxDistance (scene units) whose object's layer is in layerMask (bit 1 << layer).
    bool RayCast(const Vector3& origin, const Vector3& direction, float maxDistance, std::uint32_t layerMask,
                 RaycastHit& hit);

    // Engine internal: colliders and bodies report their lifecycle here.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void BodyChanged(RigidBody& body);
    /// A body became (or stopped being) movable: its broadphase pairs are made anew.
    void Reinsert(RigidBody& body);
    /// Code moved a body through RigidBody: its object pose is already in sync.
    void BodyMoved(RigidBody& body);

    struct Impl;

private:
    friend class BareWorld;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
