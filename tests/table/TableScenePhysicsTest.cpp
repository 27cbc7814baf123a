// The table scene under real Bullet physics: balls roll down the tilted table to the flippers without
// passing through walls or the playfield, flippers follow their body recipe, and the moving parts
// freeze and thaw as pausables.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "SensorLog.h"
#include "TableScene.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/Pausable.h"
#include "table/Ball.h"
#include "table/Bumper.h"
#include "table/Hand.h"
#include "table/Pusher.h"
#include "table/TableSensor.h"

namespace {

using engine::Vector3;

// Turns the height of the ball's centre into that of the playfield, and shrinks the space inside
// the walls to where the centre may be.
constexpr float BALL_RADIUS = 0.135f;
// One World().Step() counts as 1/480 second, so a roll of 40 seconds takes up to 19200 steps.
constexpr int STEPS_PER_SECOND = 480;
// Inner faces of the outer wall, scene units.
constexpr float HALF_WIDTH = 2.8f;
constexpr float HALF_LENGTH = 5.5f;
// Below this z the ball is on the flippers, in the inlanes' ends or in the drain.
constexpr float FLIPPER_AREA_Z = -3.6f;

// Each test places the ball with PlaceBall, may give it a velocity, and steps the world, mostly
// through RollFor, which also watches the bounds. The sensor log records zone crossings along the
// way; tests clear it to leave out events from earlier placements.
class TableScenePhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come first: Awake sets up the bodies and colliders that the rest of the set-up
        // and the tests work on.
        table.Awake();
        sensors.Attach(table.Find("/table"));
        ballObject = &table.Find("/table/ball");
        ball = &ballObject->RequireComponent<Ball>();
        body = &ballObject->RequireComponent<engine::RigidBody>();
        // The start position is the ball's centre as it lies on the playfield, so one radius lower
        // is the surface itself.
        floorY = ball->startPosition.y - BALL_RADIUS;
    }

    engine::PhysicsWorld& World() { return engine::PhysicsWorld::Of(table.Scene()); }

    void PlaceBall(const Vector3& position) {
        body->SetWorldPose(position, engine::IdentityRotation());
        // The same ball is reused from spot to spot; without clearing both velocities it would
        // carry its last roll and spin into the next one.
        body->SetVelocity(Vector3(0.0f));
        body->SetAngularVelocity(Vector3(0.0f));
        World().SyncTransforms();
    }

    // Steps for up to seconds, or until the ball is lower than untilZ; fails as soon as the ball leaves
    // the box inside the walls or sinks into the playfield. Returns the lowest z the ball reached.
    float RollFor(float seconds, const std::string& what, float untilZ = -HALF_LENGTH) {
        // Starts from the current position, so a roll of zero steps still returns a valid z.
        float lowestZ = body->Position().z;
        // The cast drops fractions of a step. Callers that pass 1.0f / STEPS_PER_SECOND get
        // exactly one step, which lets them look at the ball between steps with the bounds still
        // checked.
        for (int i = 0; i < static_cast<int>(seconds * STEPS_PER_SECOND); ++i) {
            World().Step();
            const Vector3 p = body->Position();
            // The limits apply to the ball's centre, with 0.03 units of slack for contact
            // penetration: sideways 2.8 - 0.135 + 0.03 = 2.695 either way, and downwards 0.105
            // above the playfield. The far end has no radius taken off, and the ceiling lies 2
            // units above the playfield.
            if (std::fabs(p.x) > HALF_WIDTH - BALL_RADIUS + 0.03f ||
                p.z < -HALF_LENGTH + BALL_RADIUS - 0.03f || p.z > HALF_LENGTH ||
                p.y < floorY + BALL_RADIUS - 0.03f || p.y > floorY + 2.0f) {
                // Records the failure without ending the test, so a loop over several spots or
                // speeds goes on with the next one.
                ADD_FAILURE() << what << ": ball left the table at (" << p.x << ", " << p.y << ", " << p.z
                              << ") after " << i << " steps";
                return lowestZ;
            }
            // Updated before the stop test below, so the returned value includes the step that
            // crossed untilZ.
            lowestZ = std::min(lowestZ, p.z);
            if (p.z < untilZ) {
                break;
            }
        }
        return lowestZ;
    }

    // Takes just x and z from the object, since a sensor's own height need not suit a ball. The
    // extra 0.005 keeps the ball from starting inside the playfield.
    Vector3 OnPlayfieldAt(const std::string& path) {
        Vector3 p = table.Find(path).GetTransform().Position();
        p.y = floorY + BALL_RADIUS + 0.005f;
        return p;
    }

    TableScene table;
    SensorLog sensors;
    // Borrowed from the table member above, which owns the scene; they are looked up anew for each
    // test.
    engine::Object* ballObject = nullptr;
    Ball* ball = nullptr;
    engine::RigidBody* body = nullptr;
    float floorY = 0.0f;
};

TEST_F(TableScenePhysicsTest, BallsOnTheUpperPlayfieldRollDownToTheFlippers) {
    // Start spots named by the sensors that mark them, from the top lanes down the sides.
    const char* spots[] = {
        "/table/sensors/drift0Sensor",   "/table/sensors/drift2Sensor",     "/table/sensors/drift4Sensor",
        "/table/sensors/rpm0Sensor",     "/table/sensors/rpm2Sensor",       "/table/sensors/uTurn0Sensor",
        "/table/sensors/uTurnSensor",    "/table/sensors/deadEndSensor",    "/table/sensors/hand4Sensor",
        "/table/sensors/hand5Sensor",    "/table/sensors/extraBall0Sensor", "/table/sensors/plate4Sensor",
        "/table/sensors/wrongWaySensor",
    };
    // The spots run one after another in the same world, so bumpers and other moving parts keep
    // the state the previous ball left them in.
    for (const char* spot : spots) {
        PlaceBall(OnPlayfieldAt(spot));
        // The pop bumpers may keep a ball for a few seconds on its way down.
        const float lowest = RollFor(40.0f, spot, FLIPPER_AREA_Z - 0.2f);
        // The roll stops at -3.8, a little past the -3.6 tested here, so a ball that stopped the
        // roll early has clearly passed. One held up on the way uses its full 40 seconds and fails
        // on its lowest z.
        EXPECT_LT(lowest, FLIPPER_AREA_Z) << spot << ": the ball did not reach the flippers";
    }
}

TEST_F(TableScenePhysicsTest, BallInTheShooterLaneRollsBackOntoThePlunger) {
    Vector3 start = ball->startPosition;
    // Five units up the lane from the resting place, with x and height unchanged, so the ball has
    // to roll straight back.
    start.z += 5.0f;
    PlaceBall(start);
    RollFor(5.0f, "shooter lane");
    const Vector3 rest = body->Position();
    EXPECT_NEAR(rest.x, ball->startPosition.x, 0.05f);
    EXPECT_NEAR(rest.z, ball->startPosition.z, 0.05f) << "the ball rests against the plunger tip";
    // Squaring makes the limit hold in both directions: below 0.01 means slower than 0.1 units per
    // second up or down the lane.
    EXPECT_LT(body->Velocity().z * body->Velocity().z, 0.01f);
}

TEST_F(TableScenePhysicsTest, ShotsUpTheShooterLaneComeRoundOntoThePlayfield) {
    // Launch speeds of a half to a fully pulled plunger, units per second.
    const float shooterWallX = ball->startPosition.x - 0.235f;
    for (float speed : {12.0f, 15.0f, 18.0f}) {
        PlaceBall(ball->startPosition);
        body->SetVelocity(Vector3(0.0f, 0.0f, speed));
        float smallestX = body->Position().x;
        for (int i = 0; i < 3 * STEPS_PER_SECOND; ++i) {
            // Rolled a single step at a time, 1440 in all for three seconds, because RollFor
            // reports the lowest z and this test needs the smallest x.
            RollFor(1.0f / STEPS_PER_SECOND, "shot at " + std::to_string(speed));
            smallestX = std::min(smallestX, body->Position().x);
        }
        // The wall lies 0.235 to the left of the start, and the centre must get one radius beyond
        // it. The ball thus has to come 0.37 units left of where it started, which bouncing inside
        // the lane cannot do.
        EXPECT_LT(smallestX, shooterWallX - BALL_RADIUS)
            << "a shot at " << speed << " units/s stays in the lane";
    }
}

TEST_F(TableScenePhysicsTest, RampsCarryShotsFromTheirEntryToTheirExit) {
    for (int ramp = 1; ramp <= 5; ++ramp) {
        const std::string path = "/table/ramps/ramp" + std::to_string(ramp);
        const engine::Transform& entry = table.Find(path + "/entrySensor").GetTransform();
        const engine::Object& exit = table.Find(path + "/exitSensor");
        // Half the box size in the exit's own frame, to compare with the ball's local position
        // below.
        const Vector3 half = exit.RequireComponent<engine::BoxCollider>().size * 0.5f;
        for (float speed : {13.0f, 16.0f}) {
            const std::string what = path + " at " + std::to_string(speed);
            Vector3 start = entry.Position() - entry.Forward() * 0.3f;
            start.y = floorY + BALL_RADIUS + 0.005f;
            PlaceBall(start);
            World().Step();  // the placement itself may cross zones: count from the shot on
            // Drops whatever the placement step logged, so the order checked at the end comes from
            // this shot alone.
            sensors.Clear();
            body->SetVelocity(entry.Forward() * speed);
            bool crossed = false;
            for (int i = 0; i < 3 * STEPS_PER_SECOND && !crossed; ++i) {
                RollFor(1.0f / STEPS_PER_SECOND, what);
                // Working in the exit's local frame keeps the box test right for exits that are
                // turned or sloped. Along local z the ball's radius is added, as the ball touches
                // the zone before its centre is inside.
                const Vector3 local = exit.GetTransform().InverseTransformPoint(body->Position());
                crossed = std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y &&
                          std::fabs(local.z) <= half.z + BALL_RADIUS;
            }
            EXPECT_TRUE(crossed) << what << ": the ball never reached the exit";
            const std::int32_t entryId = table.Find(path + "/entrySensor").RequireComponent<TableSensor>().id;
            const std::int32_t exitId = exit.RequireComponent<TableSensor>().id;
            // The loop stops on geometry alone; one more step gives the physics a chance to report
            // that overlap to the sensor log.
            World().Step();
            // Find yields a position in the log, negative when there is no such event. The second
            // argument picks entering (true) or leaving (false).
            const int entered = sensors.Find(entryId, true), exited = sensors.Find(exitId, true);
            EXPECT_GE(entered, 0) << what << ": entry sensor " << entryId << " not crossed";
            // Comparing positions tests the order as well as the presence: a missing exit is
            // negative and cannot come after a logged entry.
            EXPECT_GT(exited, entered)
                << what << ": exit sensor " << exitId << " not crossed after the entry";
        }
    }
}

TEST_F(TableScenePhysicsTest, BallsThatGetPastTheFlippersEndInTheDrain) {
    // Between the flippers, and down both outlanes.
    const Vector3 hand1 = table.Find("/table/hand1Axis").GetTransform().Position();
    const Vector3 hand2 = table.Find("/table/hand2Axis").GetTransform().Position();
    // The first spot is midway between the flipper pivots. The others lie in the outlanes: 0.25
    // inside the left wall at x = -2.55, and 0.53 to the left of the shooter lane's centre. The
    // heights are placeholders replaced in the loop.
    const Vector3 spots[] = {
        Vector3((hand1.x + hand2.x) / 2, 0.0f, -4.3f),
        Vector3(-HALF_WIDTH + 0.25f, 0.0f, -3.0f),
        Vector3(ball->startPosition.x - 0.53f, 0.0f, -3.0f),
    };
    for (const Vector3& spot : spots) {
        PlaceBall(Vector3(spot.x, floorY + BALL_RADIUS + 0.005f, spot.z));
        // Without this, the drain event of the previous ball would let the next one pass.
        sensors.Clear();
        RollFor(4.0f, "drain");
        EXPECT_GE(sensors.Find(TableSensor::HOLE, true), 0)
            << "a ball from (" << spot.x << ", " << spot.z << ") never reached the drain";
    }
}

TEST_F(TableScenePhysicsTest, ShotsLeaveTheShooterLaneZone) {
    PlaceBall(ball->startPosition);
    // Overlaps are found while the world steps, so the zone cannot report the placed ball before
    // this.
    World().Step();
    EXPECT_GE(sensors.Find(TableSensor::PUSHER, true), 0) << "the ball starts in the shooter lane zone";
    sensors.Clear();
    body->SetVelocity(Vector3(0.0f, 0.0f, 15.0f));
    RollFor(2.0f, "shot");
    EXPECT_GE(sensors.Find(TableSensor::PUSHER, false), 0) << "a shot leaves the shooter lane zone";
}

TEST_F(TableScenePhysicsTest, FlippersFollowTheBodyRecipe) {
    for (int i = 1; i <= 5; ++i) {
        const std::string path = "/table/hand" + std::to_string(i) + "Axis/hand" + std::to_string(i);
        engine::Object& flipper = table.Find(path);
        auto& flipperBody = flipper.RequireComponent<engine::RigidBody>();
        // In Bullet a zero local inertia gives a zero inverse inertia, so contacts cannot turn the
        // flipper, and a zero linear factor keeps impulses from shifting it. The mass must still
        // be positive, because a body of zero mass is static.
        EXPECT_TRUE(flipperBody.zeroLocalInertia) << path;
        EXPECT_FALSE(flipperBody.useGravity) << path;
        EXPECT_TRUE(flipperBody.neverSleep) << path;
        EXPECT_GT(flipperBody.mass, 0.0f) << path;
        EXPECT_EQ(flipperBody.linearFactor, Vector3(0.0f)) << path;

        // A ball dropped on the resting flipper neither turns nor shifts it, and it never sleeps.
        const Vector3 position = flipperBody.Position();
        const engine::Quaternion rotation = flipperBody.Rotation();
        PlaceBall(position + Vector3(0.0f, 0.35f, 0.0f));
        // Steps the world directly and not through RollFor, since the flipper is under test here
        // and the ball may roll anywhere.
        for (int step = 0; step < STEPS_PER_SECOND; ++step) {
            World().Step();
        }
        EXPECT_LT(glm::length(flipperBody.Position() - position), 1e-4f) << path;
        // A quaternion and its negative describe the same rotation, hence the absolute value. The
        // limit allows a turn of about 0.16 degrees.
        EXPECT_GT(std::fabs(glm::dot(flipperBody.Rotation(), rotation)), 0.999999f) << path;
        EXPECT_FALSE(flipperBody.IsSleeping()) << path;
    }
}

TEST_F(TableScenePhysicsTest, FlippersSwingUpTheTableWhenHeld) {
    for (Hand* hand : table.Find("/table").GetComponentsInChildren<Hand>()) {
        const std::string path = hand->GetObject().Path();
        // A left flipper rests at its maximum rotation and swings towards the minimum; for the
        // others it is the reverse.
        const engine::Quaternion rest = hand->side == Hand::LEFT ? hand->maxRotation : hand->minRotation;
        const engine::Quaternion up = hand->side == Hand::LEFT ? hand->minRotation : hand->maxRotation;
        // The flipper reaches along its local +x; at set-up it stands at rest.
        const Vector3 restTip = rest * Vector3(1.0f, 0.0f, 0.0f);
        const Vector3 upTip = up * Vector3(1.0f, 0.0f, 0.0f);
        EXPECT_GT(std::fabs(glm::dot(hand->GetTransform().Rotation(), rest)), 0.9999f) << path;
        EXPECT_LT(restTip.z, 0.0f) << path << " rests pointing down the table";
        EXPECT_GT(upTip.z, restTip.z + 0.5f) << path << " swings its tip up the table";
        // The angle between the two tip directions must equal the flipper's tilt in degrees. The
        // clamp matters because rounding can push the dot product slightly past 1, where acos
        // gives NaN.
        EXPECT_NEAR(glm::degrees(std::acos(std::clamp(glm::dot(restTip, upTip), -1.0f, 1.0f))), hand->tilt,
                    0.01f)
            << path;
        EXPECT_LT(std::fabs(restTip.y) + std::fabs(upTip.y), 1e-4f)
            << path << " swings in the playfield's plane";
    }
}

TEST_F(TableScenePhysicsTest, MovingPartsFreezeAndThawAsPausables) {
    struct Part {
        const char* path;
        Pausable* pausable;
    };
    // Tries the part classes in turn and returns the match as its Pausable base, so the loop can
    // treat all parts alike. Bumper comes last and is required, so a path with none of these
    // components is not passed over silently.
    auto pausable = [&](const char* path) -> Pausable* {
        engine::Object& object = table.Find(path);
        if (auto* p = object.GetComponentOptional<Ball>())
            return p;
        if (auto* p = object.GetComponentOptional<Hand>())
            return p;
        if (auto* p = object.GetComponentOptional<Pusher>())
            return p;
        return &object.RequireComponent<Bumper>();
    };
    const char* paths[] = {"/table/ball",
                           "/table/hand1Axis/hand1",
                           "/table/hand4Axis/hand4",
                           "/table/pusherAxis/pusher",
                           "/table/leftBumperAxis/leftBumper",
                           "/table/rightBumperAxis/rightBumper"};
    for (const char* path : paths) {
        Pausable* part = pausable(path);
        auto& partBody = table.Find(path).RequireComponent<engine::RigidBody>();
        // Flippers cannot move along a line because their linear factor is zero, so they are
        // tested with a spin about y and the other parts with a velocity along z.
        const bool spins = table.Find(path).GetComponentOptional<Hand>() != nullptr;
        const Vector3 moving = spins ? Vector3(0.0f, 3.0f, 0.0f) : Vector3(0.0f, 0.0f, 2.0f);
        auto current = [&] { return spins ? partBody.AngularVelocity() : partBody.Velocity(); };
        auto set = [&](const Vector3& v) {
            spins ? partBody.SetAngularVelocity(v) : partBody.SetVelocity(v);
        };

        set(moving);
        part->Pause();
        EXPECT_TRUE(partBody.IsKinematic()) << path;
        part->Pause();  // a second pause must not capture the frozen (zero) velocity
        part->Resume();
        EXPECT_FALSE(partBody.IsKinematic()) << path;
        // No step runs between setting the velocity and resuming, so gravity and contacts cannot
        // alter it and a tight tolerance is enough.
        EXPECT_LT(glm::length(current() - moving), 1e-4f) << path << " gets its velocity back";
        set(Vector3(0.0f));
        part->Resume();  // not paused: nothing happens
        // The velocity was set to zero after the first resume. If the second one restored the
        // saved value again, it would read 2 or 3 here.
        EXPECT_LT(glm::length(current()), 1e-6f) << path;
    }
}

}  // namespace
