/*
 * Casts rays along +z at boxes lined up one behind another, checking which one a layer mask, the
 * ray's length, a sensor flag or a disabled collider lets through. It then moves, relayers,
 * deactivates and rescales one box. The world is never stepped, so each cast has to pick up the
 * objects' current state by itself.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace {

using namespace physics_test;

TEST(RayCastTest, HitsOnlyItsLayers) {
    engine::Scene scene;
    engine::Object& hud = AddBox(scene, "hud widget", Vector3(0, 0, 2), Vector3(1, 1, 0.1f), false, 5);
    engine::Object& table = AddBox(scene, "table part", Vector3(0, 0, 1), Vector3(1, 1, 0.1f), false, 3);
    // Nearest of all and on layer 5, yet the layer 5 cast must pass through it and report the hud
    // box behind.
    AddBox(scene, "sensor", Vector3(0, 0, 0.5f), Vector3(1, 1, 0.1f), true, 5);
    engine::Object& hidden = AddBox(scene, "hidden", Vector3(0, 0, 3), Vector3(1, 1, 0.1f), false, 5);
    // Once the hud box has moved away, this one alone would stop the layer 5 ray at x = 0, so the
    // miss expected there also proves that disabled colliders are skipped.
    hidden.GetComponentOptional<engine::Collider>()->SetEnabled(false);
    scene.Start();
    auto& world = engine::PhysicsWorld::Of(scene);

    struct Case {
        std::uint32_t mask;
        const engine::Object* expected;
        float distance;
    };
    // Bit n of the mask admits layer n. Distances run to the front face: a box 0.1 thick at z = 2
    // is met at 2 - 0.05 = 1.95. With both layers admitted, the nearer box wins.
    const Case cases[] = {
        {1u << 5, &hud, 1.95f},
        {1u << 3, &table, 0.95f},
        {(1u << 3) | (1u << 5), &table, 0.95f},
        {1u << 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        engine::RaycastHit hit;
        const bool found = world.RayCast(Vector3(0, 0, 0), Vector3(0, 0, 1), 10.0f, c.mask, hit);
        EXPECT_EQ(found, c.expected != nullptr) << c.mask;
        if (found) {
            EXPECT_EQ(hit.object, c.expected) << c.mask;
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
            EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
            EXPECT_EQ(hit.collider, c.expected->GetComponentOptional<engine::Collider>());
        }
    }
    engine::RaycastHit hit;
    EXPECT_FALSE(world.RayCast(Vector3(0), Vector3(0, 0, 1), 1.5f, 1u << 5, hit)) << "too short";

    // A widget moved by code (never stepped) is found at its new place.
    hud.GetTransform().SetPosition(Vector3(5, 0, 2));
    EXPECT_FALSE(world.RayCast(Vector3(0), Vector3(0, 0, 1), 10.0f, 1u << 5, hit));
    EXPECT_TRUE(world.RayCast(Vector3(5, 0, 0), Vector3(0, 0, 1), 10.0f, 1u << 5, hit));
    EXPECT_EQ(hit.object, &hud);
    // And on its new layer once moved there.
    hud.SetLayer(4);
    EXPECT_FALSE(world.RayCast(Vector3(5, 0, 0), Vector3(0, 0, 1), 10.0f, 1u << 5, hit));
    EXPECT_TRUE(world.RayCast(Vector3(5, 0, 0), Vector3(0, 0, 1), 10.0f, 1u << 4, hit));
    // An inactive object is not hit; active again, it is.
    hud.SetActive(false);
    EXPECT_FALSE(world.RayCast(Vector3(5, 0, 0), Vector3(0, 0, 1), 10.0f, 1u << 4, hit));
    hud.SetActive(true);
    EXPECT_TRUE(world.RayCast(Vector3(5, 0, 0), Vector3(0, 0, 1), 10.0f, 1u << 4, hit));
    // A widget that grows in from nothing is hit at its full size once grown.
    hud.GetTransform().SetLocalScale(Vector3(0));
    // x = 5.4 lies just inside the full half width of 0.5 around x = 5; at any scale below 0.8 the
    // ray would pass beside the box.
    EXPECT_FALSE(world.RayCast(Vector3(5.4f, 0, 0), Vector3(0, 0, 1), 10.0f, 1u << 4, hit));
    hud.GetTransform().SetLocalScale(Vector3(1));
    EXPECT_TRUE(world.RayCast(Vector3(5.4f, 0, 0), Vector3(0, 0, 1), 10.0f, 1u << 4, hit));
}

}  // namespace
