// Every sensor and every stand-up target of the table is reached by a ball placed on its approach, under
// real Bullet physics: a ball rolling at it from a little way off crosses it or hits it.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "TableScene.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/PlayStats.h"
#include "table/Ball.h"
#include "table/TableHitSwitch.h"
#include "table/TableSensor.h"

namespace {

using engine::Vector3;

constexpr float APPROACH = 0.3f;      // units before the element the ball starts
constexpr float SPEED = 3.0f;         // units/s towards it
constexpr float PLAYFIELD_Y = 0.35f;  // sensors lower than this lie on the playfield
constexpr int STEPS = 960;            // two seconds at most
constexpr float BALL_RADIUS = 0.135f;

class TableReach : public ::testing::Test {
protected:
    void SetUp() override {
        table.Awake();
        ball = &table.Find("/table/ball").RequireComponent<Ball>();
    }

    // Rolls a ball from start at velocity; whether the hit counter of key went up.
    bool Reaches(const Vector3& start, const Vector3& velocity, const std::string& key) {
        PlayStats::Get().Clear();
        ball->TestReset(start);
        engine::PhysicsWorld& world = engine::PhysicsWorld::Of(table.Scene());
        world.Step();  // the placement itself may cross zones: count from the shot on
        PlayStats::Get().Clear();
        ball->body->SetVelocity(velocity);
        for (int i = 0; i < STEPS; ++i) {
            world.Step();
            if (PlayStats::Get().hits.count(key) != 0) {
                return true;
            }
        }
        return false;
    }

    TableScene table;
    Ball* ball = nullptr;
};

TEST_F(TableReach, EverySensorIsCrossedByABallOnItsApproach) {
    const Vector3 up(0.0f, 0.0f, 1.0f), down(0.0f, 0.0f, -1.0f);
    // Most zones are crossed rolling up the table; the drain is fallen into and the shooter lane
    // rolled back into; ramp sensors are crossed along their ramp. The upper right flipper's zone is
    // entered by a ball coming down past the flipper's tip (pop bumpers stand below it).
    auto travel = [&](const TableSensor& sensor) {
        const std::string& name = sensor.GetObject().Name();
        if (sensor.id == TableSensor::HOLE || sensor.id == TableSensor::PUSHER ||
            sensor.id == TableSensor::HAND5) {
            return down;
        }
        if (sensor.id == TableSensor::PARKING) {
            return glm::normalize(Vector3(0.3f, 0.0f, 0.95f));  // along ramp 5's last rise
        }
        if (name == "entrySensor" || name == "exitSensor") {
            Vector3 forward = sensor.GetTransform().Forward();
            forward.y = 0.0f;
            return glm::normalize(forward);
        }
        return up;
    };
    int checked = 0;
    for (TableSensor* sensor : table.Find("/table").GetComponentsInChildren<TableSensor>()) {
        const engine::Transform& where = sensor->GetTransform();
        const Vector3 direction = travel(*sensor);
        // From just outside the zone, whatever its size.
        const Vector3 local = where.InverseTransformDirection(direction);
        const Vector3 half = sensor->GetObject().RequireComponent<engine::BoxCollider>().size * 0.5f;
        const float reach =
            std::fabs(local.x) * half.x + std::fabs(local.y) * half.y + std::fabs(local.z) * half.z;
        Vector3 start = where.Position() - direction * (reach + BALL_RADIUS + 0.15f);
        if (sensor->id == TableSensor::HAND5) {
            start = where.Position() + Vector3(-0.4f, 0.0f, 0.43f);
        }
        if (where.Position().y < PLAYFIELD_Y) {
            start.y = ball->startPosition.y;
        }
        const std::string key = std::string("sensor:") + TableSensor::IdName(sensor->id);
        EXPECT_TRUE(Reaches(start, direction * SPEED, key))
            << sensor->GetObject().Parent()->Name() << "/" << sensor->GetObject().Name() << " (" << key
            << ") not crossed";
        ++checked;
    }
    EXPECT_EQ(checked, TableSensor::ID_COUNT) << "one zone for each identifier";
}

TEST_F(TableReach, EveryTargetIsHitByABallRollingAtItsFace) {
    int checked = 0;
    for (TableHitSwitch* target : table.Find("/table").GetComponentsInChildren<TableHitSwitch>()) {
        const engine::Transform& where = target->GetTransform();
        Vector3 out = where.TransformDirection(Vector3(0.0f, 0.0f, -1.0f));  // the face the ball meets
        out.y = 0.0f;
        out = glm::normalize(out);
        Vector3 start = where.Position() + out * (APPROACH + 0.1f);
        start.y = ball->startPosition.y;
        const std::string key = std::string("target:") + TableHitSwitch::IdName(target->id);
        EXPECT_TRUE(Reaches(start, -out * SPEED, key))
            << target->GetObject().Name() << " (" << key << ") not hit";
        ++checked;
    }
    EXPECT_EQ(checked, 7);
}

}  // namespace
