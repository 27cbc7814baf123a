// The attract animation under the menus and the table reset, on the real table scene.

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/Game.h"
#include "table/Gearbox.h"
#include "table/Speedometer.h"
#include "table/TableSwitch.h"
#include "table/TableSwitchGroup.h"
#include "table/Tachometer.h"
#include "tests/game/TableSceneFixture.h"

namespace {

class AttractAndReset : public TableScene {};

TEST_F(AttractAndReset, TheAttractCycleStepsEveryHalfSecondThroughSixGears) {
    Game& game = StartTable();
    RunFrames(125);  // the warm-up is over: the main menu
    ASSERT_EQ(game.state, Game::STATE_MAIN_MENU);
    const int rpm = game.demoRpm;
    const int gear = game.demoGear;
    const bool lit = game.driftSwitch->glow;
    RunFrames(30);  // 0.5 s: one step
    EXPECT_EQ((game.demoRpm + 8 * game.demoGear) % 48, (rpm + 1 + 8 * gear) % 48);
    EXPECT_NE(game.driftSwitch->glow, lit);
    EXPECT_EQ(game.tachometer->rpm, game.demoRpm);
    EXPECT_EQ(game.gearbox->gear, game.demoGear);
    EXPECT_EQ(game.demoSpeed, game.speedMap[game.demoGear][game.demoRpm]);

    // A whole cycle is 6 gears of 8 steps.
    game.demoRpm = 7;
    game.demoGear = 5;
    game.demoBlinkTimer = 0.49f;
    RunFrames(1);
    EXPECT_EQ(game.demoRpm, 0);
    EXPECT_EQ(game.demoGear, 0);
}

TEST_F(AttractAndReset, ResetTableBringsTheTableToTheStartOfAGame) {
    Game& game = StartTable();
    RunFrames(400);  // the attract mode has moved the gauges
    game.score = 99;
    game.balls = 1;
    game.ramp = 3;
    game.rampHits = 4;
    game.scoreMultiplier = 5;
    game.rampMultiplier = 3;
    game.rampTimer.SetTime(2.0f);
    game.shakes = 4;
    game.drift = true;
    game.driftTimer.SetTime(10.0f);
    game.rpmLights->SwitchOn(0, false);
    game.extraBallSwitch->SwitchOn(false);
    game.ResetTable();
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.balls, 3);
    EXPECT_EQ(game.ramp, -1);
    EXPECT_EQ(game.rampHits, 0);
    EXPECT_EQ(game.scoreMultiplier, 1);
    EXPECT_EQ(game.rampMultiplier, 1);
    EXPECT_TRUE(game.rampTimer.TimeReached());
    EXPECT_EQ(game.shakes, 0);
    EXPECT_FALSE(game.rpmLights->switches[0]->switched);
    EXPECT_FALSE(game.extraBallSwitch->switched);
    EXPECT_EQ(game.tachometer->rpm, 0);
    EXPECT_EQ(game.speedometer->speed, 0);
    EXPECT_EQ(game.gearbox->gear, 0);
    // The special modes are left as they were.
    EXPECT_TRUE(game.drift);
    EXPECT_FLOAT_EQ(game.driftTimer.time, 10.0f);
}

}  // namespace
