// The shots behind the car's gears and the multiplier, on the real table with real Bullet: a ball
// sent along each ramp's approach (and round the U-turn) is counted as that ramp and, at 7 000 RPM
// in the gear that ramp shifts, engages the next gear; the U-turn with its lamp lit raises the score
// multiplier; the wire ramp ends in the parking spot. The one-way gate at the top of the shooter lane
// lets a plunged ball out and turns a fast ball coming down the right arch into the U-turn.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "game/PlayStats.h"
#include "table/Ball.h"
#include "table/OneWayGate.h"
#include "table/TableSwitch.h"
#include "tests/game/RulesFixture.h"

namespace {

constexpr float BALL_ON_PLAYFIELD = 0.05f + 0.135f;  // the ball's centre above the table's origin, units

class ShotReach : public Rules {
protected:
    // The ball at (x, z) of the table's frame, moving at (vx, vz) units/s; frames until done() (at most 8 s).
    template <class Done>
    bool Throw(float x, float z, float vx, float vz, Done done) {
        Game& game = G();
        const engine::Transform& table = game.table->GetTransform();
        game.ball->TestReset(table.TransformPoint(engine::Vector3(x, BALL_ON_PLAYFIELD, z)));
        game.ball->body->SetVelocity(table.TransformDirection(engine::Vector3(vx, 0.0f, vz)));
        return RunUntil(done, 8 * 60);
    }
};

TEST_F(ShotReach, EachGearsShotMadeAlongItsApproachShiftsTheCar) {
    struct Case {
        const char* feature;
        float x, z, vx, vz;  // the approach, table frame
        int gear;            // the gear this shot shifts out of at 7 000 RPM
    };
    const Case cases[] = {
        {"ramp:2", 0.205f, 0.7f, 1.34f, 14.94f, 1},  // along the mouth, as the lower left flipper shoots
        {"ramp:uturn", -2.5f, 0.9f, 0.5f, 13.0f, 2},
        {"ramp:3", -0.62f, 0.7f, 0.0f, 15.0f, 3},
        {"ramp:uturn", -2.5f, 0.9f, 0.5f, 13.0f, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feature);
        Game& game = Play();
        game.playTime = 100.0f;
        game.gear = c.gear;
        game.rpm = 7;
        const std::int64_t before = game.ruleCounters.features[c.feature];
        EXPECT_TRUE(Throw(c.x, c.z, c.vx, c.vz, [&] {
            return game.ruleCounters.features[c.feature] > before;
        })) << "the shot is counted";
        RunChain();
        EXPECT_EQ(game.gear, c.gear + 1) << "and the car shifted up";
        EXPECT_EQ(game.ruleCounters.features["gear:" + std::to_string(c.gear + 1)], 1);
        TearDown();
        SetUp();
    }
}

TEST_F(ShotReach, TheUTurnWithItsLampLitRaisesTheMultiplierAndTheWireRampParksTheBall) {
    Game& game = Play();
    game.playTime = 100.0f;
    game.scoreMultiplierSwitch->SwitchOn(true);
    EXPECT_TRUE(
        Throw(-2.5f, 0.9f, 0.5f, 13.0f, [&] { return game.ruleCounters.features["ramp:uturn"] > 0; }));
    RunChain();
    EXPECT_EQ(game.ruleCounters.features["score_multiplier:2"], 1);

    // The wire ramp along the lower left flipper's flat shot (60 degrees from +x), under the end of ramp 2.
    EXPECT_TRUE(Throw(1.0f, -1.6f, 8.0f, 13.9f, [&] { return game.ruleCounters.features["ramp:5"] > 0; }));
    EXPECT_TRUE(RunUntil([&] { return !game.canMoveHands; }, 120)) << "the parking spot takes the ball";
}

TEST_F(ShotReach, AFastLeftOrbitShotComesDownTheShutGateIntoTheUTurn) {
    // Faster than 14 units/s such a ball used to run down the shooter lane.
    for (float speed : {15.0f, 16.0f}) {
        SCOPED_TRACE(speed);
        Game& game = Play();
        game.playTime = 100.0f;
        const std::int64_t lane = PlayStats::Get().hits["sensor:PUSHER"];
        bool opened = false;
        EXPECT_TRUE(Throw(-2.5f, 0.9f, 0.5f, speed, [&] {
            opened = opened || game.oneWayGate->IsOpen();
            return game.ruleCounters.features["ramp:uturn"] > 0;
        }));
        EXPECT_FALSE(opened) << "the gate stayed shut for the ball from above";
        EXPECT_EQ(PlayStats::Get().hits["sensor:PUSHER"], lane) << "and it never went down the shooter lane";
        TearDown();
        SetUp();
    }
}

TEST_F(ShotReach, APlungedBallOpensTheGateAndRunsRoundTheTop) {
    Game& game = Play();
    game.canMoveHands = false;  // the ball rests in the shooter lane: the right half pulls the plunger
    RunFrames(30);
    const std::int64_t top = PlayStats::Get().hits["sensor:UTURN"];
    engine::Input::KeyDown(engine::Key::Return);
    RunFrames(36);
    engine::Input::KeyUp(engine::Key::Return);
    bool opened = false;
    EXPECT_TRUE(RunUntil(
        [&] {
            opened = opened || game.oneWayGate->IsOpen();
            return PlayStats::Get().hits["sensor:UTURN"] > top;
        },
        240))
        << "the ball reached the top of the table";
    EXPECT_TRUE(opened);
    EXPECT_TRUE(RunUntil([&] { return !game.oneWayGate->IsOpen(); }, 120)) << "and the gate shut behind it";
    engine::Input::Reset();
}

}  // namespace
