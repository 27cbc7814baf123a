#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"

namespace {

using namespace physics_test;

// A ball shot straight through a thin sensor slab must be reported going in and out exactly once,
// whatever its size, speed or where in the step the crossing falls.
TEST(SensorTest, NeverMissesACrossing) {
    struct Case {
        float radius;
        float speed;      // units per second
        float thickness;  // of the sensor, units
    };
    const Case cases[] = {
        {0.135f, 30.0f, 0.02f}, {0.135f, 18.0f, 0.02f},
        {0.01f, 30.0f, 0.02f},  // a step (0.0625) is longer than sensor plus ball: only the sweep sees it
        {0.135f, 30.0f, 0.5f},  {0.135f, 0.5f, 0.02f},
    };
    for (const Case& c : cases) {
        for (int trial = 0; trial < 12; ++trial) {
            engine::Scene scene;
            // Start offsets spread the crossing over different fractions of a step.
            const float start = -1.0f - static_cast<float>(trial) * 0.0053f;
            engine::Object& ball =
                AddBall(scene, Vector3(start, 0.1f * static_cast<float>(trial) / 12.0f, 0), c.radius);
            engine::Object& sensor = AddBox(scene, "sensor", Vector3(0), Vector3(c.thickness, 2, 2), true);
            scene.Start();
            Body(ball).SetVelocity(Vector3(c.speed, 0, 0));
            auto& world = engine::PhysicsWorld::Of(scene);
            const int steps = static_cast<int>(std::ceil((2.0f - start) / c.speed * 480.0f));
            for (int i = 0; i < steps; ++i) {
                world.Step();
            }
            EXPECT_GT(ball.GetTransform().Position().x, 1.0f);
            EXPECT_EQ(Heard(sensor).enters, 1) << "r " << c.radius << " v " << c.speed << " trial " << trial;
            EXPECT_EQ(Heard(sensor).leaves, 1) << "r " << c.radius << " v " << c.speed << " trial " << trial;
            EXPECT_EQ(Heard(ball).enters, 1);
            EXPECT_EQ(Heard(ball).leaves, 1);
            EXPECT_TRUE(Heard(ball).begins.empty()) << "a sensor never pushes";
        }
    }
}

TEST(SensorTest, ReportsTheEnteringStepAndRespectsLayersAndPause) {
    engine::Scene scene;
    engine::Object& ball = AddBall(scene, Vector3(-0.2f, 0, 0), 0.1f);
    engine::Object& near = AddBox(scene, "near", Vector3(0), Vector3(0.02f, 1, 1), true);
    engine::Object& other = AddBox(scene, "other layer", Vector3(0.5f, 0, 0), Vector3(0.02f, 1, 1), true, 7);
    auto& world = engine::PhysicsWorld::Of(scene);
    world.SetLayerCollision(0, 7, false);
    scene.Start();
    Body(ball).SetVelocity(Vector3(1, 0, 0));
    // The ball's surface reaches x = -0.01 after (0.2 - 0.1 - 0.01) / 1 s = 43.2 steps.
    for (int i = 0; i < 44; ++i) {
        world.Step();
    }
    EXPECT_EQ(Heard(near).enters, 1);
    EXPECT_EQ(Heard(near).enterSteps, (std::vector<std::uint64_t>{44}));

    // Parked inside, then its collider switched off and on again (a paused ball): no new events.
    Body(ball).SetVelocity(Vector3(0));
    Body(ball).SetKinematic(true);
    ball.GetComponentOptional<engine::Collider>()->SetEnabled(false);
    for (int i = 0; i < 10; ++i) {
        world.Step();
    }
    ball.GetComponentOptional<engine::Collider>()->SetEnabled(true);
    Body(ball).SetKinematic(false);
    world.Step();
    EXPECT_EQ(Heard(near).enters, 1);
    EXPECT_EQ(Heard(near).leaves, 0);

    Body(ball).SetVelocity(Vector3(2, 0, 0));
    for (int i = 0; i < 480; ++i) {
        world.Step();
    }
    EXPECT_EQ(Heard(near).leaves, 1);
    EXPECT_EQ(Heard(other).enters, 0) << "layer 7 does not sense layer 0";
}

}  // namespace
