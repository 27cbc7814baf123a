/*
 * Every object made here carries a collider and a Recorder, so a test adds objects, starts the
 * scene, steps its PhysicsWorld and then reads the gathered events through Heard. Balls also get a
 * RigidBody, which Body returns for setting velocities.
 */
#pragma once
// Small worlds built by code for the physics tests, and a component that records what it hears.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using engine::Vector3;

// Nothing clears these fields, so a test reads totals since the object was made.
struct Recorder : engine::Component {
    std::vector<engine::Collision> begins;
    int enters = 0;
    int leaves = 0;
    std::vector<std::uint64_t> enterSteps;
    void OnCollisionBegin(const engine::Collision& collision) override { begins.push_back(collision); }
    void OnSensorEnter(engine::Collider&, engine::Collider&) override {
        ++enters;
        // The count already includes the step that is running: an entry during the 44th step is
        // stored as 44.
        enterSteps.push_back(engine::PhysicsWorld::Of(GetScene()).StepCount());
    }
    void OnSensorLeave(engine::Collider&, engine::Collider&) override { ++leaves; }
};

inline engine::Object& AddBall(engine::Scene& scene, const Vector3& position, float radius,
                               bool gravity = false) {
    engine::Object& ball = scene.CreateObject("ball");
    ball.GetTransform().SetPosition(position);
    auto& collider = ball.AddComponent<engine::SphereCollider>();
    collider.radius = radius;
    collider.restitution = 1.0f;
    collider.friction = 1.0f;
    auto& body = ball.AddComponent<engine::RigidBody>();
    body.useGravity = gravity;
    // At 30 units per second a ball moves 0.0625 per 1/480 s step, further than a 0.02 slab is
    // thick, so testing end positions alone could miss it.
    body.continuousCollision = true;
    body.neverSleep = true;
    body.detectsSensors = true;
    ball.AddComponent<Recorder>();
    return ball;
}

// The position is the centre: a height of 0.1 at y = -0.05 puts the top at y = 0. No RigidBody is
// added, so Body is not for these boxes unless the test adds one.
inline engine::Object& AddBox(engine::Scene& scene, const std::string& name, const Vector3& position,
                              const Vector3& size, bool sensor = false, int layer = 0) {
    engine::Object& box = scene.CreateObject(name);
    box.SetLayer(layer);
    box.GetTransform().SetPosition(position);
    auto& collider = box.AddComponent<engine::BoxCollider>();
    collider.size = size;
    collider.isSensor = sensor;
    collider.restitution = 0.5f;
    box.AddComponent<Recorder>();
    return box;
}

inline engine::RigidBody& Body(engine::Object& object) {
    return object.RequireComponent<engine::RigidBody>();
}

inline Recorder& Heard(engine::Object& object) {
    return object.RequireComponent<Recorder>();
}

}  // namespace physics_test
