// Cost of one physics step in a table-sized world: a tilted playfield, 150 wall blocks, 13 pop
// bumpers, 5 zero-inertia flippers, 35 thin sensors and a ball with continuous collision that
// rolls around; and the cost of a HUD ray cast.

#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::Vector3;

// Adds a collider but no RigidBody; position is the centre of the box.
engine::Object& Block(engine::Scene& scene, const Vector3& position, const Vector3& size,
                      bool sensor = false) {
    engine::Object& object = scene.CreateObject("block");
    object.GetTransform().SetPosition(position);
    auto& collider = object.AddComponent<engine::BoxCollider>();
    collider.size = size;
    collider.isSensor = sensor;
    collider.restitution = 0.5f;
    return object;
}

// Owns the scene and keeps plain pointers to bodies inside it, so ball and flippers are valid only
// as long as the Table lives.
struct Table {
    engine::Scene scene;
    engine::RigidBody* ball = nullptr;
    std::vector<engine::RigidBody*> flippers;

    Table() {
        // The floor stays level and gravity leans instead: the vector is about 9.80 long and
        // tilted by atan(1.11 / 9.74), about 6.5 degrees, pulling the ball towards -z.
        engine::PhysicsWorld::Of(scene).SetGravity(Vector3(0, -9.74f, -1.11f));
        Block(scene, Vector3(0, -0.05f, 0), Vector3(6, 0.1f, 12));
        for (int i = 0; i < 150; ++i) {
            // 150 steps of 0.0419 make 6.285, just about a full turn, so the blocks form a closed
            // ellipse. They are not rotated; at the sides they sit 0.23 apart and are 0.05 deep,
            // and the gaps of 0.18 are narrower than the ball's 0.27 diameter.
            const float a = static_cast<float>(i) * 0.0419f;
            Block(scene, Vector3(2.8f * std::cos(a), 0.15f, 5.5f * std::sin(a)), Vector3(0.3f, 0.3f, 0.05f));
        }
        for (int i = 0; i < 13; ++i) {
            engine::Object& bumper = scene.CreateObject("mushroom");
            // Rows of five, the last with three. Bumper 12 has column 2 and row 2, so it stands at
            // x = 0, z = 3.6, just clear of the ball's start at z = 4.
            bumper.GetTransform().SetPosition(Vector3(-1.5f + static_cast<float>(i % 5) * 0.75f, 0.1f,
                                                      2.0f + static_cast<float>(i / 5) * 0.8f));
            auto& c = bumper.AddComponent<engine::CylinderCollider>();
            c.radius = 0.2f;
            c.height = 0.2f;
        }
        for (int i = 0; i < 35; ++i) {
            Block(scene,
                  Vector3(-2.5f + static_cast<float>(i % 7) * 0.8f, 0.1f,
                          -4.0f + static_cast<float>(i / 7) * 1.6f),
                  Vector3(0.5f, 0.2f, 0.02f), true);
        }
        for (int i = 0; i < 5; ++i) {
            engine::Object& flipper = scene.CreateObject("hand");
            flipper.GetTransform().SetPosition(Vector3(-1.0f + static_cast<float>(i) * 0.5f, 0.05f,
                                                       -5.0f + static_cast<float>(i % 2) * 3.0f));
            auto& blade = flipper.AddComponent<engine::BoxCollider>();
            blade.size = Vector3(0.6f, 0.1f, 0.1f);
            // Shifts the 0.6 long blade by half its length, so one end lies at the object's
            // origin.
            blade.center = Vector3(0.3f, 0, 0);
            auto& body = flipper.AddComponent<engine::RigidBody>();
            body.zeroLocalInertia = true;
            body.useGravity = false;
            // No linear motion on any axis, so the flipper can only turn and is not pushed away by
            // hits.
            body.linearFactor = Vector3(0);
            body.neverSleep = true;
            body.maxAngularVelocity = 25.132742f;
            flippers.push_back(&body);
        }
        engine::Object& ballObject = scene.CreateObject("ball");
        ballObject.GetTransform().SetPosition(Vector3(0, 0.135f, 4));
        ballObject.AddComponent<engine::SphereCollider>().radius = 0.135f;
        ball = &ballObject.AddComponent<engine::RigidBody>();
        ball->mass = 0.08f;
        ball->continuousCollision = true;
        ball->neverSleep = true;
        ball->detectsSensors = true;
        scene.Start();
        ball->SetVelocity(Vector3(4, 0, -6));
    }
};

void BM_TableStep(benchmark::State& state) {
    Table table;
    auto& world = engine::PhysicsWorld::Of(table.scene);
    std::int64_t step = 0;
    for (auto _ : state) {
        // Flippers are driven one way for steps 0 to 119 and the other way for 120 to 239. At 0.5
        // a step from rest, the limit of 25.13 would be reached in 51 steps if nothing else slowed
        // them.
        const bool up = (step++ / 120) % 2 == 0;
        for (engine::RigidBody* flipper : table.flippers) {
            flipper->AddAngularVelocityChange(Vector3(0, up ? 0.5f : -0.5f, 0));
        }
        // Keep the ball lively so that contacts and sensors stay busy.
        if (glm::length(table.ball->Velocity()) < 2.0f) {
            // Sends the ball towards +z, against the lean of gravity, at a speed of about 6.7.
            table.ball->SetVelocity(Vector3(3, 0, 6));
        }
        world.Step();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TableStep);

void BM_RayCast(benchmark::State& state) {
    Table table;
    auto& world = engine::PhysicsWorld::Of(table.scene);
    engine::RaycastHit hit;
    for (auto _ : state) {
        // The world is never stepped here, so each cast meets the same scene. The ray falls 5
        // units to the floor near x = 0.5, z = 1. DoNotOptimize keeps the compiler from discarding
        // the unused result.
        benchmark::DoNotOptimize(world.RayCast(Vector3(0, 5, 0), Vector3(0.1f, -1, 0.2f), 20.0f, 1u, hit));
    }
}
BENCHMARK(BM_RayCast);

}  // namespace
