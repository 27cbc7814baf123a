// The one-way gate at the top of the shooter lane, on the real table under real Bullet: a ball coming
// up the lane opens it and passes, a ball coming down the right arch finds it shut and is turned into
// the right orbit, a ball put down inside the flap opens it; the flap never comes back inside a ball,
// and no ball is left at the gate.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <string>

#include "TableScene.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "table/OneWayGate.h"

namespace {

using engine::Vector3;

constexpr float BALL_RADIUS = 0.135f;
constexpr int STEPS_PER_SECOND = 480;
constexpr float BALL_Y = 0.05f + BALL_RADIUS;  // the ball's centre on the playfield, scene units
// The shooter lane's inner side, the right orbit's sides and the height of the orbit's exit sensor.
constexpr float LANE_LEFT = 2.33f, ORBIT_LEFT = 1.88f, ORBIT_RIGHT = 2.27f, ORBIT_EXIT_Z = 3.35f;

class OneWayGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        table.Awake();
        gate = &table.Find("/table/oneWayGate").RequireComponent<OneWayGate>();
        body = &table.Find("/table/ball").RequireComponent<engine::RigidBody>();
    }

    engine::PhysicsWorld& World() { return engine::PhysicsWorld::Of(table.Scene()); }

    void Throw(const Vector3& position, const Vector3& velocity) {
        body->SetWorldPose(position, engine::IdentityRotation());
        body->SetVelocity(velocity);
        body->SetAngularVelocity(Vector3(0.0f));
        World().SyncTransforms();
    }

    // How far the ball's surface is from the flap's box (negative: they overlap), scene units.
    float GapToFlap() const {
        const auto& box = dynamic_cast<const engine::BoxCollider&>(*gate->flap);
        const Vector3 p = gate->flap->GetTransform().InverseTransformPoint(body->Position()) - box.center;
        const Vector3 half = box.size * 0.5f;
        return glm::length(p - glm::clamp(p, -half, half)) - BALL_RADIUS;
    }

    TableScene table;
    OneWayGate* gate = nullptr;
    engine::RigidBody* body = nullptr;
};

TEST_F(OneWayGateTest, OpensOnlyForABallFromBelowAndNeverShutsInsideOne) {
    struct Case {
        const char* what;
        Vector3 position, velocity;  // scene units, units/s
        bool opens;
    };
    const Vector3 flapMiddle = table.Find("/table/oneWayGate").GetTransform().Position();
    const Case cases[] = {
        {"a plunged ball", {2.565f, BALL_Y, 1.0f}, {0.0f, 0.0f, 14.0f}, true},
        {"a weak plunge that falls back", {2.565f, BALL_Y, 3.0f}, {0.0f, 0.0f, 3.5f}, true},
        // Thrown up the left orbit fast enough to run round the top and down the right arch.
        {"a ball coming down the right arch", {-2.5f, BALL_Y, 0.9f}, {0.5f, 0.0f, 16.0f}, false},
        {"a ball put down inside the flap", {flapMiddle.x, BALL_Y, flapMiddle.z}, {0.0f, 0.0f, 0.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Throw(c.position, c.velocity);
        bool opened = false, passedAbove = false, wentDownTheLane = false, leftByTheOrbit = false;
        for (int i = 0; i < 3 * STEPS_PER_SECOND; ++i) {
            const bool wasOpen = gate->IsOpen();
            World().Step();
            const Vector3 p = body->Position();
            opened = opened || gate->IsOpen();
            passedAbove = passedAbove || p.z > 4.9f;
            if (wasOpen && !gate->IsOpen()) {
                ASSERT_GT(GapToFlap(), 0.0f) << "the flap came back inside the ball after " << i << " steps";
            }
            wentDownTheLane = wentDownTheLane || (p.x > LANE_LEFT + BALL_RADIUS && p.z < 3.0f);
            leftByTheOrbit = leftByTheOrbit || (std::fabs(p.z - ORBIT_EXIT_Z) < 0.05f && p.x > ORBIT_LEFT &&
                                                p.x < ORBIT_RIGHT && body->Velocity().z < 0.0f);
        }
        EXPECT_EQ(opened, c.opens);
        EXPECT_FALSE(gate->IsOpen()) << "the gate shuts once the ball is gone";
        EXPECT_EQ(gate->ballsInside, 0) << "and no ball is left at it";
        if (c.opens && c.velocity.z > 10.0f) {
            EXPECT_TRUE(passedAbove) << "the ball went through";
        }
        if (!c.opens) {
            EXPECT_TRUE(leftByTheOrbit) << "the ball came down the right orbit";
            EXPECT_FALSE(wentDownTheLane) << "and never down the shooter lane";
        }
    }
}

}  // namespace
