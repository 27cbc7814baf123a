#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/math/Rotation.h"
#include "engine/physics/MeshCollider.h"
#include "engine/scene/MeshBuilder.h"
#include "engine/scene/MeshFilter.h"

namespace {

using namespace physics_test;

TEST(CollisionTest, ExactlyOneBeginPerHit) {
    const float speeds[] = {1.0f, 5.0f, 18.0f, 30.0f};
    for (float speed : speeds) {
        engine::Scene scene;
        engine::Object& ball = AddBall(scene, Vector3(-1, 0, 0), 0.135f);
        engine::Object& wall = AddBox(scene, "wall", Vector3(0.5f, 0, 0), Vector3(0.05f, 2, 2));
        scene.Start();
        Body(ball).SetVelocity(Vector3(speed, 0, 0));
        auto& world = engine::PhysicsWorld::Of(scene);
        for (int i = 0; i < 960; ++i) {
            world.Step();
        }
        ASSERT_EQ(Heard(ball).begins.size(), 1u) << speed;
        ASSERT_EQ(Heard(wall).begins.size(), 1u) << speed;
        // Ball 1 x wall 0.5: half the speed comes back, slow or fast.
        EXPECT_NEAR(-Body(ball).Velocity().x / speed, 0.5f, 0.01f) << "bounce at " << speed;
        EXPECT_LT(ball.GetTransform().Position().x, 0.5f) << "no tunnelling at " << speed;

        const engine::Collision& atBall = Heard(ball).begins[0];
        const engine::Collision& atWall = Heard(wall).begins[0];
        EXPECT_EQ(atBall.other, &wall);
        EXPECT_EQ(atBall.otherBody, nullptr);
        EXPECT_EQ(atWall.other, &ball);
        EXPECT_EQ(atWall.otherBody, &Body(ball));
        EXPECT_EQ(atWall.otherCollider, ball.GetComponentOptional<engine::Collider>());
        // Normals point from the receiver towards the other side.
        EXPECT_NEAR(atBall.normal.x, 1.0f, 1e-3f) << speed;
        EXPECT_NEAR(atWall.normal.x, -1.0f, 1e-3f) << speed;
    }
}

TEST(CollisionTest, RestingContactBeginsOnce) {
    engine::Scene scene;
    engine::Object& ball = AddBall(scene, Vector3(0, 0.3f, 0), 0.135f, true);
    ball.GetComponentOptional<engine::Collider>()->restitution = 0.0f;
    engine::Object& floor = AddBox(scene, "floor", Vector3(0, -0.05f, 0), Vector3(4, 0.1f, 4));
    floor.GetComponentOptional<engine::Collider>()->restitution = 0.0f;
    scene.Start();
    auto& world = engine::PhysicsWorld::Of(scene);
    for (int i = 0; i < 2400; ++i) {
        world.Step();
    }
    EXPECT_EQ(Heard(floor).begins.size(), 1u);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.135f, 0.01f);

    // Paused the way the ball pauses (kinematic, collider off) and resumed: the same contact.
    Body(ball).SetKinematic(true);
    ball.GetComponentOptional<engine::Collider>()->SetEnabled(false);
    for (int i = 0; i < 10; ++i) {
        world.Step();
    }
    ball.GetComponentOptional<engine::Collider>()->SetEnabled(true);
    Body(ball).SetKinematic(false);
    for (int i = 0; i < 100; ++i) {
        world.Step();
    }
    EXPECT_EQ(Heard(floor).begins.size(), 1u);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.135f, 0.01f);
}

TEST(CollisionTest, BodiesObeyKinematicFactorsAndInertia) {
    engine::Scene scene;
    engine::Object& block = scene.CreateObject("block");
    block.AddComponent<engine::BoxCollider>().size = Vector3(0.5f);
    auto& body = block.AddComponent<engine::RigidBody>();
    body.mass = 1000.0f;
    body.neverSleep = true;
    engine::Object& flipper = scene.CreateObject("flipper");
    flipper.GetTransform().SetPosition(Vector3(5, 0, 0));
    flipper.AddComponent<engine::BoxCollider>().size = Vector3(1, 0.1f, 0.2f);
    auto& flipperBody = flipper.AddComponent<engine::RigidBody>();
    flipperBody.zeroLocalInertia = true;
    flipperBody.useGravity = false;
    flipperBody.linearFactor = Vector3(0);
    flipperBody.maxAngularVelocity = 25.132742f;
    flipperBody.neverSleep = true;
    scene.Start();
    auto& world = engine::PhysicsWorld::Of(scene);

    // Velocity changes ignore mass.
    body.AddVelocityChange(Vector3(0, 2, 0));
    EXPECT_NEAR(body.Velocity().y, 2.0f, 1e-6f);
    world.Step();
    EXPECT_GT(block.GetTransform().Position().y, 0.0f);

    // Kinematic: it stays where it is whatever gravity says, then falls again when dynamic.
    body.SetKinematic(true);
    const float held = block.GetTransform().Position().y;
    for (int i = 0; i < 100; ++i) {
        world.Step();
    }
    EXPECT_FLOAT_EQ(block.GetTransform().Position().y, held);
    body.SetKinematic(false);
    for (int i = 0; i < 100; ++i) {
        world.Step();
    }
    EXPECT_LT(block.GetTransform().Position().y, held);

    // The flipper: spin capped, position locked, rotation written back to its object.
    flipperBody.AddAngularVelocityChange(Vector3(0, 100, 0));
    world.Step();
    EXPECT_NEAR(glm::length(flipperBody.AngularVelocity()), 25.132742f, 1e-3f);
    EXPECT_NEAR(glm::length(flipper.GetTransform().Position() - Vector3(5, 0, 0)), 0.0f, 1e-6f);
    EXPECT_GT(engine::Rotation::Angle(flipper.GetTransform().Rotation(), engine::IdentityRotation()), 1.0f);

    // Code that moves the object teleports the body.
    block.GetTransform().SetPosition(Vector3(-3, 7, 0));
    world.Step();
    EXPECT_NEAR(block.GetTransform().Position().x, -3.0f, 1e-4f);
    body.SetPosition(Vector3(1, 1, 1));
    EXPECT_NEAR(glm::length(body.Position() - Vector3(1, 1, 1)), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::length(block.GetTransform().Position() - Vector3(1, 1, 1)), 0.0f, 1e-6f);
}

}  // namespace

namespace {

using namespace physics_test;

// A flipper (pivot at its object's origin, blade along +x, zero inertia, locked in place) swung
// into a resting ball sends it off at (1 + e) * omega * s, e the product of the two restitutions.
TEST(CollisionTest, FlipperExitSpeedMatchesTheSwing) {
    struct Case {
        float omega;     // rad/s
        float distance;  // from the pivot, units
        float restitution;
    };
    const Case cases[] = {{20.0f, 0.6f, 0.5f}, {25.132742f, 0.4f, 0.3f}, {10.0f, 0.8f, 0.5f}};
    for (const Case& c : cases) {
        engine::Scene scene;
        engine::Object& ball = AddBall(scene, Vector3(c.distance, 0, -0.05f - 0.135f - 0.02f), 0.135f);
        engine::Object& flipper = scene.CreateObject("flipper");
        auto& blade = flipper.AddComponent<engine::BoxCollider>();
        blade.size = Vector3(1, 0.1f, 0.1f);
        blade.center = Vector3(0.5f, 0, 0);
        blade.restitution = c.restitution;
        auto& body = flipper.AddComponent<engine::RigidBody>();
        body.zeroLocalInertia = true;
        body.useGravity = false;
        body.linearFactor = Vector3(0);
        body.neverSleep = true;
        scene.Start();
        body.SetAngularVelocity(Vector3(0, c.omega, 0));  // turns +x towards -z, into the ball
        auto& world = engine::PhysicsWorld::Of(scene);
        // Swing until shortly after the hit, then stop before the blade could catch the ball again.
        int afterHit = 0;
        for (int i = 0; i < 480 && afterHit < 10; ++i) {
            world.Step();
            body.SetAngularVelocity(Vector3(0, c.omega, 0));
            afterHit += Heard(ball).begins.empty() ? 0 : 1;
        }
        body.SetAngularVelocity(Vector3(0));
        for (int i = 0; i < 10; ++i) {
            world.Step();
        }
        ASSERT_EQ(Heard(ball).begins.size(), 1u) << c.omega;
        const float expected = (1.0f + c.restitution) * c.omega * c.distance;
        EXPECT_NEAR(glm::length(Body(ball).Velocity()), expected, expected * 0.05f)
            << c.omega << " " << c.distance;
        EXPECT_NEAR(glm::length(flipper.GetTransform().Position()), 0.0f, 1e-6f) << "the pivot stays put";
    }
}

}  // namespace

namespace {

using namespace physics_test;

// A ball rolling across a floor made of many triangles stays one contact and does not hop at the
// triangles' seams.
TEST(CollisionTest, RollingOverMeshSeamsIsOneContact) {
    engine::Scene scene;
    engine::Object& floor = scene.CreateObject("floor");
    floor.AddComponent<engine::MeshFilter>().SetMesh(
        engine::MeshBuilder::Sweep({{-2, 0}, {2, 0}}, {{0, 0, -4}, {0, 0, 0}, {0, 0, 4}}, 40));
    floor.AddComponent<engine::MeshCollider>().friction = 0.3f;
    floor.AddComponent<Recorder>();
    engine::Object& ball = AddBall(scene, Vector3(-1.5f, 0.135f, -3.5f), 0.135f, true);
    ball.GetComponentOptional<engine::Collider>()->restitution = 0.5f;
    scene.Start();
    Body(ball).SetVelocity(Vector3(0.4f, 0, 6));
    auto& world = engine::PhysicsWorld::Of(scene);
    float highest = 0.0f;
    for (int i = 0; i < 480; ++i) {
        world.Step();
        highest = std::max(highest, ball.GetTransform().Position().y);
    }
    EXPECT_GT(ball.GetTransform().Position().z, 1.0f);  // slid, then rolled at 5/7 of its speed
    EXPECT_NEAR(Body(ball).Velocity().z, 6.0f * 5.0f / 7.0f, 0.1f);
    EXPECT_EQ(Heard(floor).begins.size(), 1u);
    EXPECT_LT(highest, 0.135f + 0.005f);
}

}  // namespace

namespace {

using namespace physics_test;

// Colliders on children of a body's object are part of that body, placed where the children are.
TEST(CollisionTest, ChildCollidersBelongToTheParentBody) {
    engine::Scene scene;
    AddBox(scene, "floor", Vector3(0, -0.05f, 0), Vector3(4, 0.1f, 4));
    engine::Object& cart = scene.CreateObject("cart");
    cart.GetTransform().SetPosition(Vector3(0, 1, 0));
    auto& body = cart.AddComponent<engine::RigidBody>();
    body.neverSleep = true;
    engine::Object& wheel = cart.CreateChild("wheel");
    wheel.GetTransform().SetLocalPosition(Vector3(0, -0.3f, 0));  // hangs 0.3 below the origin
    wheel.AddComponent<engine::SphereCollider>().radius = 0.1f;
    wheel.AddComponent<Recorder>();
    scene.Start();
    auto& world = engine::PhysicsWorld::Of(scene);
    for (int i = 0; i < 960; ++i) {
        world.Step();
    }
    // Resting on the wheel: the origin sits 0.3 + 0.1 above the floor, and the wheel heard it.
    EXPECT_NEAR(cart.GetTransform().Position().y, 0.4f, 0.01f);
    EXPECT_NEAR(wheel.GetTransform().Position().y, 0.1f, 0.01f);
    EXPECT_EQ(Heard(wheel).begins.size(), 1u);
}

}  // namespace

namespace {

using namespace physics_test;

// A heavy plunger driven along its axis launches a resting ball at (1 + e) times its own speed.
TEST(CollisionTest, HeavyPlungerLaunchesTheBall) {
    const float speeds[] = {5.0f, 15.0f, 30.0f};
    for (float speed : speeds) {
        engine::Scene scene;
        engine::Object& plunger = scene.CreateObject("pusher");
        auto& face = plunger.AddComponent<engine::BoxCollider>();
        face.size = Vector3(0.2f, 0.2f, 0.2f);
        face.restitution = 0.3f;
        auto& body = plunger.AddComponent<engine::RigidBody>();
        body.mass = 1000.0f;
        body.linearFactor = Vector3(0, 0, 1);
        body.angularFactor = Vector3(0);
        body.useGravity = false;
        body.neverSleep = true;
        body.continuousCollision = true;
        engine::Object& ball = AddBall(scene, Vector3(0, 0, 0.1f + 0.135f + 0.05f), 0.135f);
        scene.Start();
        body.SetVelocity(Vector3(0, 0, speed));
        auto& world = engine::PhysicsWorld::Of(scene);
        for (int i = 0; i < 480 && Heard(ball).begins.empty(); ++i) {
            world.Step();
        }
        body.SetVelocity(Vector3(0));  // the plunger stops at its end as the game's code stops it
        for (int i = 0; i < 24; ++i) {
            world.Step();
            body.SetVelocity(Vector3(0));
        }
        EXPECT_EQ(Heard(ball).begins.size(), 1u) << speed;
        EXPECT_NEAR(Body(ball).Velocity().z, 1.3f * speed, 1.3f * speed * 0.05f) << speed;
        EXPECT_NEAR(Body(ball).Velocity().x, 0.0f, 1e-3f);
    }
}

}  // namespace

namespace {

using namespace physics_test;

// Bodies that cannot answer a contact (locked flippers, kinematic bodies) do not touch static
// walls; a body switched between kinematic and dynamic in place gets its contacts back.
TEST(CollisionTest, LockedAndKinematicBodiesSkipStaticWalls) {
    engine::Scene scene;
    engine::Object& wall = AddBox(scene, "wall", Vector3(0, 0, 0), Vector3(2, 0.2f, 0.2f));
    engine::Object& flipper = scene.CreateObject("flipper");  // sunk into the wall
    flipper.AddComponent<engine::BoxCollider>().size = Vector3(1, 0.1f, 0.1f);
    flipper.AddComponent<Recorder>();
    auto& locked = flipper.AddComponent<engine::RigidBody>();
    locked.zeroLocalInertia = true;
    locked.linearFactor = Vector3(0);
    locked.useGravity = false;
    locked.neverSleep = true;
    engine::Object& block = scene.CreateObject("block");  // resting on the floor, then kinematic
    block.GetTransform().SetPosition(Vector3(5, 0.25f - 0.001f, 0));
    block.AddComponent<engine::BoxCollider>().size = Vector3(0.5f);
    auto& body = block.AddComponent<engine::RigidBody>();
    body.neverSleep = true;
    AddBox(scene, "floor", Vector3(5, -0.05f, 0), Vector3(2, 0.1f, 2));
    scene.Start();
    auto& world = engine::PhysicsWorld::Of(scene);
    for (int i = 0; i < 100; ++i) {
        world.Step();
    }
    EXPECT_TRUE(Heard(flipper).begins.empty());
    EXPECT_TRUE(Heard(wall).begins.empty());

    body.SetKinematic(true);
    for (int i = 0; i < 100; ++i) {
        world.Step();
    }
    body.SetKinematic(false);
    for (int i = 0; i < 480; ++i) {
        world.Step();
    }
    EXPECT_NEAR(block.GetTransform().Position().y, 0.25f, 0.01f) << "still standing on the floor";

    // Unlocked, the flipper is pushed out of the wall like any body.
    locked.SetLinearFactor(Vector3(1));
    for (int i = 0; i < 10; ++i) {
        world.Step();
    }
    EXPECT_EQ(Heard(flipper).begins.size(), 1u);
}

}  // namespace
