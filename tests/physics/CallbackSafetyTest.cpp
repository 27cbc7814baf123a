/*
 * Checks that a collision or sensor callback may destroy the other object during a physics step. A
 * ball flies at a thin box, first solid and then a sensor; the Drain on the box destroys it from
 * the matching callback, and neither the scene nor the physics world may find it afterwards.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace {

using namespace physics_test;

// Removes the ball when it hears of it, as a drain or a table reset might.
struct Drain : engine::Component {
    engine::Object* ball = nullptr;
    bool onSensor = false;
    int calls = 0;
    void Remove() {
        ++calls;
        // Cleared after the destruction, so a repeated callback is still counted but does not
        // destroy the ball twice.
        if (ball != nullptr) {
            GetScene().Destroy(*ball);
            ball = nullptr;
        }
    }
    void OnCollisionBegin(const engine::Collision&) override {
        if (!onSensor) {
            Remove();
        }
    }
    void OnSensorEnter(engine::Collider&, engine::Collider&) override {
        if (onSensor) {
            Remove();
        }
    }
};

TEST(CallbackSafetyTest, ACallbackMayDestroyTheOtherObject) {
    for (bool onSensor : {false, true}) {
        engine::Scene scene;
        engine::Object& drain = AddBox(scene, "drain", Vector3(0.5f, 0, 0), Vector3(0.05f, 2, 2), onSensor);
        Drain& handler = drain.AddComponent<Drain>();
        handler.onSensor = onSensor;
        engine::Object& ball = AddBall(scene, Vector3(-0.5f, 0, 0), 0.135f);
        handler.ball = &ball;
        scene.Start();
        Body(ball).SetVelocity(Vector3(10, 0, 0));
        auto& world = engine::PhysicsWorld::Of(scene);
        for (int i = 0; i < 240; ++i) {
            world.Step();
        }
        EXPECT_EQ(handler.calls, 1) << onSensor;
        EXPECT_EQ(scene.FindOptional("ball"), nullptr);
        engine::RaycastHit hit;
        // The ray runs from x = -1 to 0 and ends before the box at 0.5, so only the ball could be
        // hit.
        EXPECT_FALSE(world.RayCast(Vector3(-1, 0, 0), Vector3(1, 0, 0), 1.0f, ~0u, hit))
            << "the ball is gone";
    }
}

}  // namespace
