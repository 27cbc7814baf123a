/*
 * Loads scenes from JSON text through SceneLoader and checks both outcomes: a valid table that is
 * started, stepped and judged by what its Recorders heard, and faulty texts that must throw a
 * SceneError. Both tests depend on the registry being filled first, since the loader finds each
 * component by its "type" name.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneLoader.h"

namespace {

using namespace physics_test;

class PhysicsSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterPhysicsComponents(registry);
        // The name has to match the "type" used in TABLE; this is how the test's own component
        // gets into a loaded scene.
        registry.Register<Recorder>("Recorder");
    }
    engine::ComponentRegistry registry;
};

// A tilted playfield made of a mesh, a ramp-like hull, a sensor lane and a ball, all from JSON.
const char* TABLE = R"({
  "physics": {"gravity": [0, -9.74, -1.11], "ignoreLayerCollisions": [[0, 9]]},
  "objects": [
    {"name": "playfield", "components": [
       {"type": "MeshFilter", "shape": {"kind": "box", "size": [4, 0.1, 8], "position": [0, -0.05, 0]}},
       {"type": "MeshCollider", "friction": 0.3},
       {"type": "Recorder"}]},
    {"name": "lane", "transform": {"position": [0, 0.1, -1]}, "components": [
       {"type": "BoxCollider", "size": [4, 0.2, 0.02], "isSensor": true}, {"type": "Recorder"}]},
    {"name": "ghost", "layer": 9, "transform": {"position": [0, 0.1, -2]}, "components": [
       {"type": "BoxCollider", "size": [4, 0.2, 0.3]}, {"type": "Recorder"}]},
    {"name": "ball", "transform": {"position": [0, 0.135, 1]}, "components": [
       {"type": "SphereCollider", "radius": 0.135, "restitution": 1},
       {"type": "RigidBody", "mass": 0.08, "continuousCollision": true, "neverSleep": true,
        "detectsSensors": true},
       {"type": "Recorder"}]}
  ]
})";

TEST_F(PhysicsSceneTest, ATableFromAFileRollsThroughItsSensor) {
    auto scene = engine::SceneLoader::LoadText(TABLE, "table.json", registry);
    scene->Start();
    auto& world = engine::PhysicsWorld::Of(*scene);
    EXPECT_NEAR(world.Gravity().z, -1.11f, 1e-6f);
    EXPECT_FALSE(world.LayersCollide(0, 9));
    engine::Object& ball = scene->FindRequired("/ball");
    // 1440 steps are 3 s. A solid ball rolling without slipping gains 5/7 of 1.11, about 0.79 per
    // second squared, so it covers about 3.57 and goes from z = 1 to about -2.57, just past the
    // bound below and still on the playfield, which ends at -4.
    for (int i = 0; i < 480 * 3; ++i) {
        world.Step();
    }
    // Rolled down the tilt (towards -z), over the lane and through the other layer's block.
    EXPECT_LT(ball.GetTransform().Position().z, -2.5f);
    // The playfield's top is at y = 0, so a ball resting on it has its centre one radius up.
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.135f, 0.02f);
    EXPECT_EQ(Heard(scene->FindRequired("/lane")).enters, 1);
    EXPECT_EQ(Heard(scene->FindRequired("/lane")).leaves, 1);
    EXPECT_TRUE(Heard(scene->FindRequired("/ghost")).begins.empty());
    // A lasting contact begins once; a second begin would mean the ball had left the surface and
    // landed again.
    EXPECT_EQ(Heard(scene->FindRequired("/playfield")).begins.size(), 1u);
}

TEST_F(PhysicsSceneTest, BadPhysicsValuesNameTheirPlace) {
    // Each row pairs a scene text with a fragment its error must contain. The misspelt "gravty"
    // has to be reported as an unknown key, not skipped in favour of a default gravity.
    const char* cases[][2] = {
        {R"({"physics": {"gravity": [0, -9]}})", "gravity"},
        {R"({"physics": {"gravty": [0, -9, 0]}})", "gravty"},
        {R"({"physics": {"ignoreLayerCollisions": [[0, 40]]}})", "ignoreLayerCollisions"},
        {R"({"objects": [{"name": "b", "components": [{"type": "RigidBody", "mass": "heavy"}]}]})", "mass"},
        {R"({"objects": [{"name": "b", "components": [{"type": "MeshFilter", "shape": {"kind": "cone"}}]}]})",
         "unknown shape kind"},
    };
    for (const auto& c : cases) {
        try {
            engine::SceneLoader::LoadText(c[0], "bad.json", registry);
            // Reached only when loading succeeds. An exception of another type is not caught below
            // and fails the test as well.
            ADD_FAILURE() << c[0];
        } catch (const engine::SceneError& error) {
            EXPECT_NE(std::string(error.what()).find(c[1]), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find("bad.json"), std::string::npos) << error.what();
        }
    }
}

}  // namespace
