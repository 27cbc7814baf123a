// The pausable registry on the real table: the ball, flippers, plunger and kickers are Bullet bodies
// that register themselves after the controller's start-up, while the table is paused.

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "game/Game.h"
#include "table/Ball.h"
#include "tests/game/TableSceneFixture.h"

namespace {

constexpr float TOLERANCE = 1e-4f;  // scene units, units per second

void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, TOLERANCE) << what;
    EXPECT_NEAR(actual.y, expected.y, TOLERANCE) << what;
    EXPECT_NEAR(actual.z, expected.z, TOLERANCE) << what;
}

TEST_F(TableScene, ElementsRegisteringWhilePausedArePausedAtOnce) {
    Game& game = StartTable();
    ASSERT_EQ(game.pausables.size(), 9u);
    for (Pausable* p : game.pausables) {
        game.AddPausable(p);  // a second registration is ignored
    }
    EXPECT_EQ(game.pausables.size(), 9u);
    EXPECT_TRUE(game.ball->paused);
    const engine::Vector3 start = game.ball->GetTransform().Position();
    RunFrames(30);  // half a second of tilted gravity
    ExpectNear(game.ball->GetTransform().Position(), start, "a paused ball stays put");
}

TEST_F(TableScene, ARepeatedPauseKeepsTheFirstCapturedVelocity) {
    Game& game = StartTable();
    game.ResumeAllPausables();
    EXPECT_FALSE(game.paused);
    const engine::Vector3 launch(0.0f, 0.0f, 3.0f);  // units/s along the table
    game.ball->body->SetVelocity(launch);
    game.PauseAllPausables();
    EXPECT_TRUE(game.paused);
    RunFrames(10);
    game.PauseAllPausables();  // must not capture the frozen body's zero velocity
    const engine::Vector3 frozenAt = game.ball->GetTransform().Position();
    RunFrames(10);
    ExpectNear(game.ball->GetTransform().Position(), frozenAt, "frozen between the pauses");
    game.ResumeAllPausables();
    EXPECT_FALSE(game.paused);
    ExpectNear(game.ball->body->Velocity(), launch, "resumed with the first capture");
}

}  // namespace
